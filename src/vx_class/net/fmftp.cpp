/*
 * Shows the progress of a transfer as a list of lines with pictures, and repeats the latest text
 * in the status panel below the list.
 */
#include "fmftp.h"

#include <vx_class/controls/vx_status.h>

#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

fmftp::fmftp(QWidget *parent)
    : VxForm(u"fmftp"_s, parent, u"Odeslání dat na FTP / Stažení dat z FTP"_s)
{
    auto *layout = new QVBoxLayout(this);
    m_log = new QListWidget(this);
    m_log->setObjectName(u"lstLog"_s);
    layout->addWidget(m_log);
    m_status = new vx_status(2, this);
    m_status->setXx_obrazek(u"webservice.gif"_s);
    layout->addWidget(m_status);
    resize(520, 360);
}

void fmftp::zapis(bool xx_NOVY, const QString &xx_TEXT, const QString &xx_OBRAZEK)
{
    // Removing the last line first makes the new one take its place. takeItem hands the item over
    // to the caller, hence the delete. In an empty list the text is simply added.
    if (!xx_NOVY && m_log->count() > 0)
        delete m_log->takeItem(m_log->count() - 1);
    auto *line = new QListWidgetItem(vx_status::picture(xx_OBRAZEK), xx_TEXT, m_log);
    line->setData(Qt::UserRole, xx_OBRAZEK);
    m_log->setCurrentItem(line);
    m_status->zapis(1, xx_TEXT);
}

} // namespace vx
