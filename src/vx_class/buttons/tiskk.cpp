/*
 * Offers print or back, keeps the choice as a number and closes the window. No signal carries the
 * answer, so the caller reads volba() after the close.
 */
#include "tiskk.h"

#include "cmdbutton.h"

#include <QHBoxLayout>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

TiskK::TiskK(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tisk = new CmdButton(u"tisk"_s,
                           u"document-print"_s,
                           QStyle::SP_FileDialogDetailedView,
                           u"Vytiskne vybranou sestavu"_s,
                           this);
    m_konec = new CmdButton(
        u"konec"_s, u"application-exit"_s, QStyle::SP_DialogCloseButton, u"Zpět bez tisku"_s, this);
    // Esc becomes a click on this button, so it also goes through answer(2).
    CmdButton::pressOnEscape(m_konec);
    layout->addWidget(m_tisk);
    layout->addWidget(m_konec);
    connect(m_tisk, &QPushButton::clicked, this, [this] { answer(1); });
    connect(m_konec, &QPushButton::clicked, this, [this] { answer(2); });
}

void TiskK::answer(int volba)
{
    // Stored before close(), so code that resumes when the window closes finds the answer in
    // place.
    m_volba = volba;
    window()->close();
}

} // namespace vx
