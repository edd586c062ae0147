/*
 * Turns a label's caption into something a click can open. target() sorts the caption into mail
 * address, web address or neither, and the mouse handler uses that result only as a yes or no
 * before handing the caption itself to Mail::openLink(). The caption is read anew at each click,
 * so a changed text needs no other update.
 */
#include "vxhyperlink.h"

#include <vx_class/core/mail.h>

#include <QMouseEvent>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vx {

QString VxHyperlink::supplierWeb()
{
    return u"www.tavro-win.cz"_s;
}

QString VxHyperlink::supplierMail()
{
    return u"podpora@tavro-win.cz"_s;
}

VxHyperlink::VxHyperlink(const QString &name, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

QUrl VxHyperlink::target() const
{
    const QString caption = text().trimmed();
    static const QRegularExpression mail(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    if (mail.match(caption).hasMatch())
        return QUrl(u"mailto:"_s + caption);
    QUrl url = QUrl::fromUserInput(caption);
    // fromUserInput() can also yield other schemes, such as "file" or "ftp"; those count as no
    // address.
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s))
        return {};
    return url;
}

void VxHyperlink::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // The desktop opens it: no command line is ever composed from the caption, and only a
    // mail or web address is opened.
    if (event->button() == Qt::LeftButton && !target().isEmpty())
        Mail::openLink(text());
}

} // namespace vx
