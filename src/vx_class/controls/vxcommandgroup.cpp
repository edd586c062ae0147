/*
 * Keeps a column of push buttons in a button group whose ids are their numbers from 1. A click
 * stores the id as the value and then emits clicked(); setButtons() swaps the whole set, and the
 * constructor uses it for the first two buttons, once the layout exists.
 */
#include "vxcommandgroup.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

VxCommandGroup::VxCommandGroup(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Push buttons are not ticked; the group only numbers them.
    m_group->setExclusive(false);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int number) {
        m_value = number;
        emit clicked(number);
    });
    QList<QAbstractButton *> buttons;
    for (int i = 1; i <= 2; ++i) {
        auto *button = new QPushButton(u"Command%1"_s.arg(i), this);
        button->setObjectName(u"Command%1"_s.arg(i));
        buttons << button;
    }
    setButtons(buttons);
}

void VxCommandGroup::setButtons(const QList<QAbstractButton *> &buttons)
{
    for (QAbstractButton *old : m_group->buttons()) {
        m_group->removeButton(old);
        // A button that is also in the new list survives and only gets a new number; the others
        // are destroyed, so pointers to them must not be kept.
        if (!buttons.contains(old))
            delete old;
    }
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *button = buttons.at(i);
        button->setParent(this);
        m_group->addButton(button, i + 1);
        // Qt takes a reused button out of its old place first, so the column follows the new
        // order.
        layout()->addWidget(button);
    }
    m_value = buttons.isEmpty() ? 0 : 1;
}

int VxCommandGroup::count() const
{
    return int(m_group->buttons().size());
}

QAbstractButton *VxCommandGroup::button(int number) const
{
    return m_group->button(number);
}

void VxCommandGroup::setValue(int number)
{
    if (m_group->button(number))
        m_value = number;
}

} // namespace vx
