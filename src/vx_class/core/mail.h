// Mail: a new message to an address in the desktop's mail program, or one sent through an
// SMTP server; and the click of a link label (mail or web address).
#pragma once

#include <QString>
#include <QStringList>

namespace vx {

class Mail
{
public:
    QString xx_adresat;          // recipient (SMTP way)
    QString xx_kopie;            // copy recipient
    QString xx_predmet;          // subject
    QString xx_telo;             // body
    QString xx_mail_odesilatele; // sender's address
    QString xx_smtp;             // SMTP server
    QStringList xx_prilohy;      // attachment paths

    /// With no subject and no body set: opens a "mailto:" link to `address` (trimmed, every
    /// special character encoded) and returns true. Otherwise sends the object's message
    /// through xx_smtp and tells the user the outcome; true only when it was sent.
    bool odesli_mail(const QString &address,
                     const QString &subject = {},
                     const QString &body = {},
                     bool show = true,
                     const QStringList &attachments = {});

    /// The click of a link label: a caption with "@" starts a mail to it, any other caption
    /// opens in the web browser.
    static void openLink(const QString &caption);
};

} // namespace vx
