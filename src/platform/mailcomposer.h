// MailComposer: hands a message to the desktop's mail composer (xdg-email) or opens a link in
// the desktop's handler (xdg-open). Every value travels as its own program argument, never
// through a shell; the user reviews and sends the message in the composer.
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

struct MailMessage
{
    QString to;
    QString cc;
    QString subject;
    QString body;
    QStringList attachments; // paths; relative ones are made absolute
};

class MailComposer
{
public:
    /// The arguments given to xdg-email for `message`; Invalid when an address or the subject
    /// holds a line break or an address could be taken for an option.
    static Result<QStringList> arguments(const MailMessage &message);
    /// Starts xdg-email with arguments(); Failed when it cannot be started.
    static Result<void> compose(const MailMessage &message);
    /// A "mailto:" link to `address` with every special character encoded; Invalid for an
    /// address with a line break or none at all.
    static Result<QUrl> mailtoUrl(const QString &address);
    /// Starts xdg-open with `url`; Failed when it cannot be started.
    static Result<void> openUrl(const QUrl &url);
};

} // namespace platform
