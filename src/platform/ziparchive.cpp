// ZIP archives through libzip.
#include "ziparchive.h"

#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

struct ZipCloser
{
    // Discarding drops pending changes without writing them, so an early return from create()
    // writes no archive. Only a successful zip_close ends the handle in another way.
    void operator()(zip_t *z) const noexcept { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

Error zipError(const QString &text, zip_t *z)
{
    const char *detail = z ? zip_strerror(z) : "";
    return makeError(ErrorCode::Storage, text + u": "_s + QString::fromUtf8(detail));
}

// Returns a null handle and fills `error` on failure; on success `error` stays untouched, so
// callers test the handle.
ZipHandle openForReading(const QString &path, Error &error)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z) {
        zip_error_t ze;
        // A failed zip_open leaves no zip_t to ask, so the text comes from the bare code. The text
        // belongs to `ze` and must be copied before zip_error_fini.
        zip_error_init_with_code(&ze, code);
        error = makeError(ErrorCode::NotFound,
                          u"Archiv nelze otevřít: "_s + QString::fromUtf8(zip_error_strerror(&ze)),
                          code);
        zip_error_fini(&ze);
    }
    return ZipHandle(z);
}

} // namespace

Result<>
ZipArchive::create(const QString &archivePath, const QStringList &files, const Progress &progress)
{
    const QString tempPath = archivePath + u".part"_s;
    QFile::remove(tempPath);
    int code = 0;
    zip_t *raw
        = zip_open(QFile::encodeName(tempPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!raw)
        return makeError(ErrorCode::Storage, u"Nelze vytvořit soubor "_s + archivePath, code);
    ZipHandle z(raw);
    for (int i = 0; i < files.size(); ++i) {
        const QString name = QFileInfo(files[i]).fileName();
        if (progress)
            progress(i, int(files.size()), name);
        // Start 0 and length 0 stand for the whole file. libzip reads the contents only in
        // zip_close, so the files must stay in place until then, and progress runs ahead of the
        // real work.
        zip_source_t *src = zip_source_file(z.get(), QFile::encodeName(files[i]).constData(), 0, 0);
        if (!src)
            return zipError(u"Soubor nelze přečíst "_s + files[i], z.get());
        // Entries go by bare name and overwrite: with /a/x.txt and /b/x.txt in the list, only the
        // second ends up in the archive.
        const zip_int64_t idx = zip_file_add(
            z.get(), name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it still
            // belongs to this code.
            zip_source_free(src);
            return zipError(u"Soubor nelze přidat "_s + name, z.get());
        }
        zip_set_file_compression(z.get(), zip_uint64_t(idx), ZIP_CM_DEFLATE, 9);
    }
    // zip_close writes the archive; an empty archive is not written by libzip at all.
    if (zip_close(z.get()) != 0) {
        Error e = zipError(u"Archiv nelze zapsat "_s + archivePath, z.get());
        QFile::remove(tempPath);
        return e;
    }
    // A successful zip_close has already freed the archive, so the handle must let go of it or
    // ZipCloser would free it again. After a failed close it stays valid, which is why its error
    // text could be read above.
    z.release();
    if (files.isEmpty()) {
        QFile empty(tempPath);
        if (!empty.open(QIODevice::WriteOnly))
            return makeError(ErrorCode::Storage, u"Nelze vytvořit soubor "_s + archivePath);
        // The end-of-central-directory record of an archive without entries.
        static const char eocd[22] = {'P', 'K', 5, 6};
        // Only the 4 signature bytes are spelled out; the other 18 are zero, which means no
        // entries, no directory and no comment.
        empty.write(eocd, sizeof eocd);
        empty.close();
    }
    QFile::remove(archivePath);
    if (!QFile::rename(tempPath, archivePath)) {
        QFile::remove(tempPath);
        return makeError(ErrorCode::Storage, u"Nelze vytvořit soubor "_s + archivePath);
    }
    return {};
}

Result<QStringList> ZipArchive::entries(const QString &archivePath)
{
    Error error;
    ZipHandle z = openForReading(archivePath, error);
    if (!z)
        return error;
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    return names;
}

// extractAll joins the name to its folder, so whatever could lead out of that folder is refused.
// Only the exact names "." and ".." are barred; "a..b" passes.
bool ZipArchive::isPlainEntryName(const QString &name)
{
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;
    return !name.contains(QChar(0));
}

Result<>
ZipArchive::extractAll(const QString &archivePath, const QString &folder, const Progress &progress)
{
    Error error;
    ZipHandle z = openForReading(archivePath, error);
    if (!z)
        return error;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name
            = QString::fromUtf8(zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        // This pass ends before the first file is written. A name libzip cannot give arrives as an
        // empty string and is refused too.
        if (!isPlainEntryName(name))
            return makeError(ErrorCode::Invalid, u"Archiv obsahuje nepřípustné jméno: "_s + name);
        names << name;
    }
    const QDir dir(folder);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (progress)
            progress(int(i), int(count), names[int(i)]);
        zip_file_t *entry = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
        if (!entry)
            return zipError(u"Soubor nelze rozbalit "_s + names[int(i)], z.get());
        QSaveFile out(dir.filePath(names[int(i)]));
        bool ok = out.open(QIODevice::WriteOnly);
        char buffer[65536];
        // Stays 0 when the output cannot be opened, and then `ok` alone reports the failure. After
        // the loop 0 means the end of the entry and a negative value a read error.
        zip_int64_t n = 0;
        while (ok && (n = zip_fread(entry, buffer, sizeof buffer)) > 0)
            ok = out.write(buffer, n) == n;
        zip_fclose(entry);
        if (!ok || n < 0) {
            out.cancelWriting();
            return makeError(ErrorCode::Storage, u"Soubor nelze zapsat "_s + names[int(i)]);
        }
        if (!commitSaveFile(out))
            return makeError(ErrorCode::Storage, u"Soubor nelze zapsat "_s + names[int(i)]);
    }
    return {};
}

} // namespace platform
