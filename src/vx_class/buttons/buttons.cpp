/*
 * Lays out a row of buttons over a decorative frame that is not part of the layout. The frame is
 * therefore sized by hand on each resize, while added buttons line up after the save button.
 */
#include "buttons.h"

#include "cmdbutton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

Buttons::Buttons(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_shape(new QFrame(this))
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(name);
    m_shape->setObjectName(u"Shape1"_s);
    m_shape->setFrameShape(QFrame::StyledPanel);
    m_shape->lower();
    m_layout->setContentsMargins(4, 3, 4, 3);
    m_layout->setSpacing(2);
    m_save = new CmdButton(
        u"Cmdbutton1"_s, u"document-save"_s, QStyle::SP_DialogSaveButton, QString(), this);
    m_layout->addWidget(m_save);
    m_layout->addStretch(1);
}

void Buttons::addButton(QWidget *button)
{
    // The stretch stays last and pushes the buttons left: with save and stretch the count is 2, so
    // the first added button goes to index 1.
    m_layout->insertWidget(m_layout->count() - 1, button);
}

void Buttons::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_shape->setGeometry(0, 0, std::max(0, width() - 4), height());
}

} // namespace vx
