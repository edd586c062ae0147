// clang-format off
// glib's headers come before Qt's: they use a word that Qt defines as a macro.
#include <libgcab.h>
// clang-format on

#include "cabarchive.h"

#include "ziparchive.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// Drops one reference when the scope ends, so the early returns in this file need no cleanup of
// their own. Pass it by reference, as load() does: a copy would drop the same reference twice.
template<typename T>
struct GObjectPtr
{
    T *p = nullptr;
    ~GObjectPtr()
    {
        if (p)
            g_object_unref(p);
    }
};

// Takes ownership of `error`: the message is copied into the text first and the GError freed after
// that, so the caller must not touch it again. A null error still yields a text, "<context>:
// unknown error".
Error gError(GError *error, const QString &context)
{
    const QString text = context + QStringLiteral(": ")
                         + QString::fromUtf8(error ? error->message : "unknown error");
    if (error)
        g_error_free(error);
    return makeError(ErrorCode::Storage, text);
}

// The returned pointer is the one `cabinet` owns, so it is valid only as long as the caller keeps
// that object. Pass `cabinet` in empty, since its pointer is overwritten without being released.
// After a failed load it may hold a cabinet without content, which the caller's destructor
// releases.
Result<GCabCabinet *> load(const QString &cabPath, GObjectPtr<GCabCabinet> &cabinet)
{
    GObjectPtr<GFile> file{g_file_new_for_path(QFile::encodeName(cabPath).constData())};
    GError *error = nullptr;
    GObjectPtr<GFileInputStream> stream{g_file_read(file.p, nullptr, &error)};
    if (!stream.p)
        return gError(error, cabPath);
    cabinet.p = gcab_cabinet_new();
    if (!gcab_cabinet_load(cabinet.p, G_INPUT_STREAM(stream.p), nullptr, &error))
        return gError(error, cabPath);
    return cabinet.p;
}

// Called by gcab through a C function pointer, with the caller's std::function travelling as
// `data`. The test matters because create() defaults to an empty function, and calling an empty
// one throws.
gboolean tellFile(GCabFile *file, gpointer data)
{
    const auto *onFile = static_cast<const CabArchive::FileProgress *>(data);
    if (*onFile)
        (*onFile)(QString::fromUtf8(gcab_file_get_name(file)));
    return TRUE;
}

} // namespace

Result<void>
CabArchive::create(const QString &cabPath, const QStringList &files, const FileProgress &onFile)
{
    GObjectPtr<GCabCabinet> cabinet{gcab_cabinet_new()};
    GCabFolder *folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
    GError *error = nullptr;
    if (!gcab_cabinet_add_folder(cabinet.p, folder, &error)) {
        g_object_unref(folder);
        return gError(error, cabPath);
    }
    g_object_unref(folder); // the cabinet holds it
    // `folder` is used here without a reference of its own; `cabinet` lives until the function
    // returns and keeps it alive. An error inside the loop leaves nothing on disk, because the
    // temporary file is opened only afterwards.
    for (const QString &path : files) {
        // Only the last part of the path is stored: "/data/x/a.dbf" becomes the entry "a.dbf".
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        GObjectPtr<GFile> source{g_file_new_for_path(QFile::encodeName(path).constData())};
        GCabFile *entry = gcab_file_new_with_file(name.constData(), source.p);
        const bool added = gcab_folder_add_file(folder, entry, FALSE, nullptr, &error);
        // Released before the result is looked at, so that success and failure both give up this
        // function's reference.
        g_object_unref(entry);
        if (!added)
            return gError(error, path);
    }
    const QString temp = cabPath + QStringLiteral(".tmp");
    QFile::remove(temp);
    {
        // The inner block releases the stream before the file is renamed below.
        GObjectPtr<GFile> target{g_file_new_for_path(QFile::encodeName(temp).constData())};
        GObjectPtr<GFileOutputStream> stream{
            g_file_replace(target.p, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &error)};
        if (!stream.p)
            return gError(error, temp);
        const bool written = gcab_cabinet_write_simple(cabinet.p,
                                                       G_OUTPUT_STREAM(stream.p),
                                                       tellFile,
                                                       const_cast<FileProgress *>(&onFile),
                                                       nullptr,
                                                       &error);
        // The close is explicit because buffered data can still fail to reach the disk there, and
        // a destructor could not report it. It is skipped when writing has already failed, so
        // `error` holds the first failure.
        if (!written || !g_output_stream_close(G_OUTPUT_STREAM(stream.p), nullptr, &error)) {
            QFile::remove(temp);
            return gError(error, temp);
        }
    }
    // QFile::rename does not overwrite an existing file, so the old cabinet has to go first. This
    // point is reached only with a completely written and closed temporary file.
    if (QFile::exists(cabPath) && !QFile::remove(cabPath)) {
        QFile::remove(temp);
        return makeError(ErrorCode::Storage, cabPath);
    }
    if (!QFile::rename(temp, cabPath)) {
        QFile::remove(temp);
        return makeError(ErrorCode::Storage, cabPath);
    }
    return {};
}

Result<QStringList> CabArchive::entries(const QString &cabPath)
{
    GObjectPtr<GCabCabinet> cabinet;
    auto loaded = load(cabPath, cabinet);
    if (!loaded)
        return loaded.error();
    QStringList names;
    // The array stays the property of the cabinet and is not freed here, whereas each file list
    // below is the caller's: g_slist_free releases the list cells but not the files they point to.
    GPtrArray *folders = gcab_cabinet_get_folders(cabinet.p);
    for (guint i = 0; i < folders->len; ++i) {
        GSList *list = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, i)));
        for (GSList *item = list; item; item = item->next)
            names << QString::fromUtf8(gcab_file_get_name(GCAB_FILE(item->data)));
        g_slist_free(list);
    }
    return names;
}

// Works in two passes: entries() opens the cabinet just to read the names, and only when all of
// them are accepted is it loaded again and unpacked. One bad name at the very end therefore still
// stops the extraction before the first file is written.
Result<void> CabArchive::extractAll(const QString &cabPath, const QString &folder)
{
    auto names = entries(cabPath);
    if (!names)
        return names.error();
    for (const QString &name : names.value()) {
        // Names with "\" are folders inside a cabinet: refused like any other non-plain name.
        if (!ZipArchive::isPlainEntryName(name) || name.contains(u'\\'))
            return makeError(ErrorCode::Invalid, QStringLiteral("entry name refused: ") + name);
    }
    GObjectPtr<GCabCabinet> cabinet;
    auto loaded = load(cabPath, cabinet);
    if (!loaded)
        return loaded.error();
    GObjectPtr<GFile> target{g_file_new_for_path(QFile::encodeName(folder).constData())};
    GError *error = nullptr;
    // The null arguments mean no per-file callback, no data for it and no cancelling. Without a
    // callback no entry is skipped.
    if (!gcab_cabinet_extract_simple(cabinet.p, target.p, nullptr, nullptr, nullptr, &error))
        return gError(error, cabPath);
    return {};
}

} // namespace platform
