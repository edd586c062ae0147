/*
 * Builds the command line for xdg-email and starts it, or turns an address into a "mailto:" link
 * and opens links with xdg-open. compose() starts nothing unless arguments() accepts the message;
 * mailtoUrl() only builds a link, which can then go to openUrl(). Both programs are started
 * detached, so success means that the program started, not that a message was written or a link
 * opened. No state is kept between calls.
 */
#include "mailcomposer.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace platform {

static bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// Not a full syntax check. Expects trimmed text, since a blank at the end would be refused too.
// simplified() turns line breaks into blanks, so the error text stays on one line.
static Result<void> checkAddress(const QString &address)
{
    if (hasLineBreak(address) || address.startsWith(u'-') || address.contains(u' '))
        return makeError(ErrorCode::Invalid,
                         u"Adresa %1 není platná e-mailová adresa."_s.arg(address.simplified()));
    return {};
}

Result<QStringList> MailComposer::arguments(const MailMessage &message)
{
    const QString to = message.to.trimmed();
    const QString cc = message.cc.trimmed();
    for (const QString &address : {to, cc}) {
        // Both addresses may be empty; their arguments are then left out.
        if (!address.isEmpty()) {
            if (auto r = checkAddress(address); !r)
                return r.error();
        }
    }
    if (hasLineBreak(message.subject))
        return makeError(ErrorCode::Invalid, u"Předmět zprávy nesmí obsahovat konec řádku."_s);
    QStringList args{u"--utf8"_s};
    if (!cc.isEmpty())
        args << u"--cc"_s << cc;
    if (!message.subject.isEmpty())
        args << u"--subject"_s << message.subject;
    if (!message.body.isEmpty())
        args << u"--body"_s << message.body;
    // A relative path is resolved here, against this process's current directory.
    for (const QString &path : message.attachments)
        args << u"--attach"_s << QFileInfo(path).absoluteFilePath();
    // The recipient is a bare argument without an option name, which is why checkAddress() refuses
    // a leading "-".
    if (!to.isEmpty())
        args << to;
    return args;
}

Result<void> MailComposer::compose(const MailMessage &message)
{
    const auto args = arguments(message);
    if (!args)
        return args.error();
    if (!QProcess::startDetached(u"xdg-email"_s, args.value()))
        return makeError(ErrorCode::Failed, u"Poštovní program se nepodařilo spustit."_s);
    return {};
}

Result<QUrl> MailComposer::mailtoUrl(const QString &address)
{
    // Unlike in checkAddress(), a blank inside the address is accepted: it is encoded as "%20".
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || hasLineBreak(trimmed))
        return makeError(ErrorCode::Invalid,
                         u"Adresa %1 není platná e-mailová adresa."_s.arg(trimmed.simplified()));
    QUrl url;
    url.setScheme(u"mailto"_s);
    // "?" and "&" in the address would add headers or attachments: they stay encoded.
    url.setPath(QString::fromLatin1(QUrl::toPercentEncoding(trimmed, "@.+-_!~*'()")),
                QUrl::TolerantMode);
    return url;
}

Result<void> MailComposer::openUrl(const QUrl &url)
{
    if (!url.isValid())
        return makeError(ErrorCode::Invalid, u"Adresa %1 není platná."_s.arg(url.toString()));
    if (!QProcess::startDetached(u"xdg-open"_s, {url.toString(QUrl::FullyEncoded)}))
        return makeError(ErrorCode::Failed,
                         u"Adresu %1 se nepodařilo otevřít."_s.arg(url.toString()));
    return {};
}

} // namespace platform
