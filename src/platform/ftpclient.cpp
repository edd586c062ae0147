/*
 * Runs FTP requests through one libcurl easy handle that is kept between calls, so its connection
 * can be reused. open builds an Impl, logs in with it and stores it only on success; the other
 * operations on the server refuse to start without it. A remote path is checked for control
 * characters, joined to the current folder and turned into a URL by prepare; perform then runs the
 * request and maps libcurl's codes to errors. The current folder is only text kept in Impl and put
 * into the URLs, so it does not depend on where the server's session stands.
 */
#include "ftpclient.h"

#include "savefile.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

bool hasControl(const QString &text)
{
    // Covers CR and LF, which end a command on the FTP control connection.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

size_t toBytes(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    // libcurl takes any count other than the one it passed as a write error, so the full size is
    // reported back.
    return size * count;
}

size_t toDevice(char *data, size_t size, size_t count, void *target)
{
    const qint64 written = static_cast<QIODevice *>(target)->write(data, qint64(size * count));
    // A short or failed write returns fewer bytes than offered, which makes libcurl stop the
    // transfer with an error.
    return written < 0 ? 0 : size_t(written);
}

size_t fromDevice(char *data, size_t size, size_t count, void *source)
{
    const qint64 read = static_cast<QIODevice *>(source)->read(data, qint64(size * count));
    // Zero tells libcurl that the file has ended, so a read error needs the separate abort code;
    // otherwise a cut-off upload would look complete.
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// "a/b c" -> "a/b%20c": each segment encoded; a leading "/" is the server's root.
QByteArray encodedPath(const QString &path)
{
    QByteArray out;
    QString rest = path;
    if (rest.startsWith(u'/')) {
        // libcurl enters the URL's folders one by one from the login folder; an encoded slash in
        // the first segment makes that step absolute. "/data/a b" becomes "%2Fdata/a%20b".
        out = "%2F";
        rest = rest.mid(1);
    }
    const QStringList segments = rest.split(u'/');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0)
            out += '/';
        out += QUrl::toPercentEncoding(segments[i]);
    }
    return out;
}

bool matches(const QString &name, const QString &mask)
{
    const QString trimmed = mask.trimmed();
    // "*.*" is taken apart from the wildcard route because as a pattern it would demand a dot and
    // miss a name such as "README".
    if (trimmed.isEmpty() || trimmed == u"*.*"_s || trimmed == u"*"_s)
        return true;
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(trimmed),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

} // namespace

struct FtpClient::Impl
{
    std::unique_ptr<CURL, CurlDeleter> curl;
    QByteArray base; // ftp://host:port/
    QByteArray user;
    QByteArray password;
    QString current; // "" or "dir/sub" or "/abs"
    // libcurl writes here during a request, so the buffer must stay put while the handle uses it.
    // Impl lives on the heap, and moving its unique_ptr in open does not change the address.
    char errors[CURL_ERROR_SIZE] = {};

    QString join(const QString &path) const
    {
        // An absolute path ignores the current folder, and an empty one means the login folder.
        // With "dir" current, "a.txt" gives "dir/a.txt".
        if (path.startsWith(u'/') || current.isEmpty())
            return path;
        return current + u'/' + path;
    }

    // Resets the handle (the connection stays) and sets what every request needs.
    CURL *prepare(const QString &path, bool folder)
    {
        CURL *c = curl.get();
        // Clears the options of the previous request, such as an upload or a custom command, which
        // would otherwise carry over into this one.
        curl_easy_reset(c);
        QByteArray url = base + encodedPath(path);
        // The closing slash makes libcurl treat the last segment as a folder to enter, not as a
        // file to fetch.
        if (folder && !url.endsWith('/'))
            url += '/';
        curl_easy_setopt(c, CURLOPT_URL, url.constData()); // libcurl copies the text
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        // TRY goes on without TLS when the server does not offer it.
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
        curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, 60L);
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
        // Emptied so that perform can tell whether libcurl wrote a detail for this request; if
        // not, it falls back to the general text for the code.
        errors[0] = 0;
        return c;
    }

    Result<void> perform(CURL *c, const QString &what)
    {
        const CURLcode code = curl_easy_perform(c);
        if (code == CURLE_OK)
            return {};
        const QString detail = QString::fromUtf8(errors[0] ? errors : curl_easy_strerror(code));
        switch (code) {
        // The codes for a folder, download, upload or quoted command that the server turned down;
        // they share NotFound, and the native code still tells them apart.
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_UPLOAD_FAILED:
        case CURLE_QUOTE_ERROR:
            return makeError(ErrorCode::NotFound, what + u": "_s + detail, int(code));
        case CURLE_LOGIN_DENIED:
            return makeError(
                ErrorCode::Failed, u"Server FTP odmítl přihlášení: "_s + detail, int(code));
        default:
            return makeError(ErrorCode::Failed, what + u": "_s + detail, int(code));
        }
    }
};

FtpClient::FtpClient() = default;
FtpClient::~FtpClient() = default;

static Result<void> invalidPath(const QString &path)
{
    return makeError(
        ErrorCode::Invalid,
        u"Cesta „%1“ na serveru FTP obsahuje nepovolené znaky."_s.arg(path.simplified()));
}

Result<void> FtpClient::open(const QString &server, const QString &user, const QString &password)
{
    // The old connection goes before anything is checked, so a failed open leaves the client
    // closed.
    close();
    if (hasControl(server) || hasControl(user) || hasControl(password))
        return makeError(ErrorCode::Invalid,
                         u"Údaje pro připojení FTP obsahují nepovolené znaky."_s);
    // A static, so the global set-up runs once per process and later calls reuse its outcome.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    auto impl = std::make_unique<Impl>();
    if (initialised)
        impl->curl.reset(curl_easy_init());
    if (!impl->curl)
        return makeError(ErrorCode::Failed, u"Knihovnu pro přenos FTP nelze spustit."_s);
    QString address = server.trimmed();
    // Without a scheme QUrl would read the host in "host:2121" as one.
    if (!address.contains(u"://"_s))
        address = u"ftp://"_s + address;
    QUrl url(address);
    // compare gives zero for equal text, so any scheme other than ftp is refused here.
    if (!url.isValid() || url.host().isEmpty()
        || url.scheme().compare(u"ftp"_s, Qt::CaseInsensitive))
        return makeError(ErrorCode::Invalid, u"Adresa serveru FTP „%1“ není platná."_s.arg(server));
    impl->base = "ftp://" + QUrl::toAce(url.host()) + ':' + QByteArray::number(url.port(21)) + '/';
    impl->user = user.toUtf8();
    impl->password = password.toUtf8();
    CURL *c = impl->prepare({}, true);
    // With no body to transfer, the request only connects, logs in and enters the folder, which is
    // enough to test the login.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (auto logged = impl->perform(c, u"Spojení se serverem FTP se nepodařilo"_s); !logged)
        return logged;
    m_impl = std::move(impl);
    return {};
}

void FtpClient::close()
{
    m_impl.reset();
}

bool FtpClient::isOpen() const
{
    // True from a successful login until close or the next open; it does not ask whether the
    // server still keeps the connection.
    return m_impl != nullptr;
}

static Result<void> notOpen()
{
    return makeError(ErrorCode::Failed, u"Spojení se serverem FTP není navázáno."_s);
}

Result<void> FtpClient::changeDir(const QString &folder, bool fromLogin)
{
    if (!m_impl)
        return notOpen();
    if (hasControl(folder))
        return invalidPath(folder);
    QString target = fromLogin ? folder : m_impl->join(folder);
    // "sub/" under "dir" becomes "dir/sub"; the size test keeps a lone "/", the server's root.
    while (target.size() > 1 && target.endsWith(u'/'))
        target.chop(1);
    CURL *c = m_impl->prepare(target, true);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (auto entered = m_impl->perform(c, u"Složka %1 na serveru FTP není"_s.arg(folder)); !entered)
        return entered;
    // Stored only after the server let us in, so a refused folder leaves the current one as it
    // was.
    m_impl->current = target;
    return {};
}

QString FtpClient::currentDir() const
{
    return m_impl ? m_impl->current : QString();
}

Result<std::vector<FtpEntry>> FtpClient::list(const QString &mask)
{
    if (!m_impl)
        return notOpen().error();
    QByteArray listing;
    CURL *c = m_impl->prepare(m_impl->current, true);
    // Replaces libcurl's own listing command. MLSD answers with one line per entry in a fixed
    // form, such as "type=file;size=120; a b.txt".
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, toBytes);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &listing);
    if (auto read = m_impl->perform(c, u"Složku serveru FTP nelze přečíst"_s); !read)
        return read.error();
    std::vector<FtpEntry> entries;
    for (const QByteArray &raw : listing.split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(u'\r');
        // The first space ends the facts; later ones belong to the name. A line without a space,
        // such as the empty piece after the last line break, is no entry.
        const qsizetype space = line.indexOf(u' ');
        if (space < 0)
            continue;
        FtpEntry entry;
        entry.name = line.mid(space + 1);
        // Stays false for folders and for a line that gives no type, so neither is listed.
        bool file = false;
        for (const QString &fact : line.left(space).split(u';', Qt::SkipEmptyParts)) {
            const QString key = fact.section(u'=', 0, 0).toLower();
            const QString value = fact.section(u'=', 1);
            if (key == u"type"_s)
                file = value.compare(u"file"_s, Qt::CaseInsensitive) == 0;
            else if (key == u"size"_s)
                entry.size = value.toLongLong();
            else if (key == u"modify"_s)
                entry.modified = QDateTime::fromString(value.left(14), u"yyyyMMddHHmmss"_s);
        }
        if (file && matches(entry.name, mask))
            entries.push_back(entry);
    }
    return entries;
}

Result<void> FtpClient::put(const QString &localPath, const QString &remotePath)
{
    if (!m_impl)
        return notOpen();
    if (hasControl(remotePath))
        return invalidPath(remotePath);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::NotFound,
                         u"Soubor %1 nelze přečíst: %2"_s.arg(localPath, file.errorString()));
    CURL *c = m_impl->prepare(m_impl->join(remotePath), false);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, fromDevice);
    // The callback casts the void pointer back to QIODevice, so it must be passed as exactly that
    // type, not as QFile.
    curl_easy_setopt(c, CURLOPT_READDATA, static_cast<QIODevice *>(&file));
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    return m_impl->perform(c, u"Soubor %1 nelze odeslat"_s.arg(remotePath));
}

Result<void> FtpClient::get(const QString &remotePath, const QString &localPath)
{
    if (!m_impl)
        return notOpen();
    if (hasControl(remotePath))
        return invalidPath(remotePath);
    // The transfer runs inside saveFile's callback, so its error is handed to saveFile instead of
    // being found after the file is written.
    return saveFile(localPath, [&](QIODevice &out) -> Result<void> {
        CURL *c = m_impl->prepare(m_impl->join(remotePath), false);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, toDevice);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
        return m_impl->perform(c, u"Soubor %1 nelze stáhnout"_s.arg(remotePath));
    });
}

Result<void> FtpClient::remove(const QString &remotePath)
{
    if (!m_impl)
        return notOpen();
    // The name goes into the DELE command as it is, not URL-encoded, so this check is what keeps
    // it to one command.
    if (hasControl(remotePath))
        return invalidPath(remotePath);
    // After the request has entered the file's folder: a reused connection may stand in
    // another folder than the login one, so a command sent before it would miss.
    const QString path = m_impl->join(remotePath);
    const qsizetype slash = path.lastIndexOf(u'/');
    // "dir/sub/a.txt" splits into the folder "dir/sub/" and "DELE a.txt"; a path without a slash
    // leaves the folder empty, which means the login one.
    const QString folder = slash < 0 ? QString() : path.left(slash + 1);
    const QByteArray command = "DELE " + path.mid(slash + 1).toUtf8();
    // libcurl does not copy the list, so it has to live until perform returns.
    std::unique_ptr<curl_slist, ListDeleter> quote(curl_slist_append(nullptr, command.constData()));
    CURL *c = m_impl->prepare(folder.isEmpty() ? QString() : folder, true);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, quote.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    return m_impl->perform(c, u"Soubor %1 nelze na serveru FTP smazat"_s.arg(remotePath));
}

} // namespace platform
