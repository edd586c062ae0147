// SmtpClient: sends one message with attachments to an SMTP server (libcurl), with TLS when
// the server offers it. Header values lose their line breaks so nothing can add headers.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

struct SmtpMessage
{
    QString server; // host or host:port, or an smtp:// / smtps:// URL
    QString from;
    QString to;
    QString cc;
    QString subject;
    QString body;
    QStringList attachments;
};

class SmtpClient
{
public:
    /// Sends `message`. NotFound when the server cannot be reached, Invalid for a message
    /// without sender or recipient, Failed when the server refuses it.
    static Result<void> send(const SmtpMessage &message);
    /// The header lines (From, To, Cc, Subject) of `message` as sent.
    static QByteArray headers(const SmtpMessage &message);
};

} // namespace platform
