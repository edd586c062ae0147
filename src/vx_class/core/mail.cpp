/*
 * Starts a message in the desktop's mail program or sends one through SMTP, and opens the target
 * of a link label. The object's subject and body choose the way: while both are empty the address
 * argument is used, otherwise the message is built from the properties alone. Failures are shown
 * to the user here, so callers need not report them again.
 */
#include "mail.h"

#include <platform/mailcomposer.h>
#include <platform/messages.h>
#include <platform/smtpclient.h>

#include <QUrl>

using namespace Qt::StringLiterals;

namespace vx {

bool Mail::odesli_mail(
    const QString &address, const QString &, const QString &, bool, const QStringList &)
{
    // Only the address is read here; the SMTP way takes everything from the properties.
    if (xx_predmet.isEmpty() && xx_telo.isEmpty()) {
        // The link is built and opened in two steps, and either can fail; each shows its own error
        // text.
        const auto url = platform::MailComposer::mailtoUrl(address);
        if (!url) {
            platform::messages().box(
                url.error().text, platform::Box::Warning, u"Upozornění ... "_s);
            return false;
        }
        if (auto opened = platform::MailComposer::openUrl(url.value()); !opened) {
            platform::messages().box(
                opened.error().text, platform::Box::Warning, u"Upozornění ... "_s);
            return false;
        }
        return true;
    }
    // The fields are trimmed into a separate message, so the object keeps its values as they were
    // set.
    platform::SmtpMessage message;
    message.server = xx_smtp.trimmed();
    message.from = xx_mail_odesilatele.trimmed();
    message.to = xx_adresat.trimmed();
    message.cc = xx_kopie.trimmed();
    message.subject = xx_predmet.trimmed();
    message.body = xx_telo.trimmed();
    for (const QString &path : xx_prilohy) {
        // Blank entries are skipped, so an unfilled attachment field does not become a file to
        // send.
        if (!path.trimmed().isEmpty())
            message.attachments.append(path.trimmed());
    }
    const auto sent = platform::SmtpClient::send(message);
    const QString title = u"Upozornění ... "_s;
    if (sent) {
        platform::messages().box(u"Zpráva byla odeslána na adresu "_s + message.to + u" ."_s,
                                 platform::Box::Information,
                                 title);
        return true;
    }
    // NotFound is told as a failed connection and names the server; any other error names the
    // recipient.
    if (sent.error().code == platform::ErrorCode::NotFound)
        platform::messages().box(u"Nezdařilo se spojení s SMTP serverem "_s + message.server
                                     + u" !"_s,
                                 platform::Box::Warning,
                                 title);
    else
        platform::messages().box(u"Zpráva NEBYLA odeslána na adresu "_s + message.to + u" !"_s,
                                 platform::Box::Warning,
                                 title);
    return false;
}

void Mail::openLink(const QString &caption)
{
    if (caption.contains(u'@')) {
        // A fresh object has no subject or body, which is what leads odesli_mail to the mail
        // program. Its result can be dropped because it has already told the user of a failure.
        Mail mail;
        mail.odesli_mail(caption, {}, {}, true);
        return;
    }
    // fromUserInput supplies a missing scheme, so a caption such as a bare host name becomes a web
    // address.
    const QUrl url = QUrl::fromUserInput(caption.trimmed());
    if (auto opened = platform::MailComposer::openUrl(url); !opened)
        platform::messages().box(opened.error().text, platform::Box::Warning, u"Upozornění ... "_s);
}

} // namespace vx
