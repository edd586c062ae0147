/*
 * Builds a row of an optional picture, one to three read-only text boxes and a size grip. Text
 * goes in through zapis(), which numbers sections from 1, while the picture name set by
 * setXx_obrazek() also decides whether the first section's text is indented.
 */
#include "vx_status.h"

#include "tbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSizeGrip>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

vx_status::vx_status(int xx_pocet_oddilu, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"vx_status"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    m_image = new QLabel(this);
    m_image->setObjectName(u"obrazek"_s);
    m_image->setFixedSize(18, 18);
    m_image->hide();
    row->addWidget(m_image);
    // A request for 0 gives one section and a request for 5 gives three, so section 1 always
    // exists.
    const int count = std::clamp(xx_pocet_oddilu, 1, 3);
    for (int i = 0; i < count; ++i) {
        auto *section = new TBox(u"oddil%1"_s.arg(i + 1), this);
        section->setReadOnly(true);
        section->setFocusPolicy(Qt::NoFocus);
        // Spare width is shared 3:1:1 with three sections, and the first takes it all when alone.
        row->addWidget(section, i == 0 ? 3 : 1);
        m_sections.push_back(section);
    }
    row->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
}

QIcon vx_status::picture(const QString &name)
{
    struct Known
    {
        const char16_t *name;
        const char16_t *theme;
        QStyle::StandardPixmap standard;
    };
    static const Known known[]
        = {{u"ano.bmp", u"emblem-default", QStyle::SP_DialogApplyButton},
           {u"ne.gif", u"dialog-error", QStyle::SP_MessageBoxCritical},
           {u"stahovani.gif", u"network-transmit-receive", QStyle::SP_ArrowDown},
           {u"webservice.gif", u"network-server", QStyle::SP_DriveNetIcon}};
    // Case does not matter, so "ANO.BMP" finds the first entry. An unlisted name ends in a null
    // icon, which callers must expect.
    for (const Known &k : known)
        if (name.compare(QString::fromUtf16(k.name), Qt::CaseInsensitive) == 0)
            return QIcon::fromTheme(QString::fromUtf16(k.theme),
                                    QApplication::style()->standardIcon(k.standard));
    return {};
}

void vx_status::setXx_obrazek(const QString &picture)
{
    m_picture = picture;
    const QIcon icon = vx_status::picture(picture);
    m_image->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(16, 16));
    // Visibility follows the name and not the icon: an unknown name leaves an empty label in
    // place, in step with the indent in zapis().
    m_image->setVisible(!picture.isEmpty());
}

void vx_status::zapis(int xx_ODDIL, const QString &xx_TEXT)
{
    if (xx_ODDIL < 1 || xx_ODDIL > int(m_sections.size()))
        return;
    QString text = xx_TEXT.trimmed();
    // The blanks are added after the trimming, which would otherwise remove them.
    if (xx_ODDIL == 1 && !m_picture.isEmpty())
        text = QString(7, u' ') + text;
    m_sections[size_t(xx_ODDIL - 1)]->setText(text);
}

QString vx_status::text(int section) const
{
    if (section < 1 || section > int(m_sections.size()))
        return {};
    // For section 1 this includes the seven blanks if zapis() added them.
    return m_sections[size_t(section - 1)]->text();
}

} // namespace vx
