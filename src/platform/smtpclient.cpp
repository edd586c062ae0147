/*
 * Builds one mail from an SmtpMessage and hands it to libcurl in a single blocking call. The
 * sending method cleans the addresses, uses them for the envelope, takes the visible header lines
 * from headers(), adds body and attachments as MIME parts, and turns curl's result into an error
 * code. The curl handle, lists and MIME tree belong to unique_ptrs with the deleters below, so
 * early returns release them too.
 */
#include "smtpclient.h"

#include <QFileInfo>

#include <memory>

#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Each line break character becomes one space, so "a\r\nb" turns into "a", two spaces and "b" on a
// single line.
QString oneLine(const QString &value)
{
    QString out = value;
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out.trimmed();
}

// Pure ASCII passes unchanged; any other character puts the whole line into one Base64 encoded
// word. For example "é" is C3 A9 in UTF-8 and becomes "=?UTF-8?B?w6k=?=".
QByteArray encodedWord(const QString &text)
{
    const QString line = oneLine(text);
    bool ascii = true;
    for (QChar c : line)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return line.toLatin1();
    return "=?UTF-8?B?" + line.toUtf8().toBase64() + "?=";
}

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct MimeDeleter
{
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
struct ListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

} // namespace

QByteArray SmtpClient::headers(const SmtpMessage &message)
{
    QByteArray out;
    out += "From: <" + oneLine(message.from).toUtf8() + ">\r\n";
    out += "To: <" + oneLine(message.to).toUtf8() + ">\r\n";
    if (!oneLine(message.cc).isEmpty())
        out += "Cc: <" + oneLine(message.cc).toUtf8() + ">\r\n";
    out += "Subject: " + encodedWord(message.subject) + "\r\n";
    return out;
}

Result<void> SmtpClient::send(const SmtpMessage &message)
{
    // Cleaned just as in headers(), so envelope and header addresses agree. The emptiness test
    // works on the cleaned text, so blanks alone count as missing.
    const QString from = oneLine(message.from);
    const QString to = oneLine(message.to);
    const QString cc = oneLine(message.cc);
    if (from.isEmpty() || to.isEmpty())
        return makeError(ErrorCode::Invalid, u"Zpráva nemá odesílatele nebo adresáta."_s);
    QString server = oneLine(message.server);
    if (!server.contains(u"://"_s))
        server = u"smtp://"_s + server;

    // The static runs curl's global set-up once, on the first send; a failure is remembered and
    // reported by later calls as well.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return makeError(ErrorCode::Failed, u"Knihovnu pro odesílání pošty nelze spustit."_s);
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return makeError(ErrorCode::Failed, u"Knihovnu pro odesílání pošty nelze spustit."_s);
    CURL *c = curl.get();
    const QByteArray url = server.toUtf8();
    const QByteArray mailFrom = "<" + from.toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    // curl keeps only the pointer to this list, so it must live until curl_easy_perform() returns.
    // The same holds for headerList below.
    std::unique_ptr<curl_slist, ListDeleter> recipients;
    curl_slist *list = nullptr;
    for (const QString &address : {to, cc}) {
        if (!address.isEmpty())
            list = curl_slist_append(list, ("<" + address.toUtf8() + ">").constData());
    }
    recipients.reset(list);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, ListDeleter> headerList;
    curl_slist *h = nullptr;
    // curl adds its own line endings, so each line loses its "\r"; the empty piece after the last
    // "\n" is skipped.
    for (const QByteArray &line : headers(message).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            h = curl_slist_append(h, trimmed.constData());
    }
    headerList.reset(h);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    const QByteArray body = message.body.toUtf8();
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const QString &path : message.attachments) {
        if (path.trimmed().isEmpty())
            continue;
        curl_mimepart *part = curl_mime_addpart(mime.get());
        const QByteArray file = QFileInfo(path.trimmed()).absoluteFilePath().toLocal8Bit();
        // An unreadable file is noticed here, before any connection is made; the contents are read
        // during the transfer.
        if (curl_mime_filedata(part, file.constData()) != CURLE_OK)
            return makeError(ErrorCode::Failed, u"Příloha %1 neexistuje."_s.arg(path));
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK)
        return {};
    const QString reason = QString::fromUtf8(curl_easy_strerror(result));
    // These results mean that no working connection to the given server came about, so they map to
    // NotFound; the curl code travels along in both cases.
    if (result == CURLE_COULDNT_CONNECT || result == CURLE_COULDNT_RESOLVE_HOST
        || result == CURLE_OPERATION_TIMEDOUT || result == CURLE_URL_MALFORMAT)
        return makeError(ErrorCode::NotFound, reason, int(result));
    return makeError(ErrorCode::Failed, reason, int(result));
}

} // namespace platform
