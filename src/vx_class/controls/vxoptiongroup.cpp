/*
 * Numbers radio buttons from 1 by using the position in the caption list as the button's id in the
 * QButtonGroup, which also keeps the choice exclusive. Clicks go straight out as valueChanged(),
 * whereas setValue() checks a button without that signal. Replacing the options ends with the
 * first one chosen, if there is one.
 */
#include "vxoptiongroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

VxOptionGroup::VxOptionGroup(const QString &name, QWidget *parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(name);
    new QVBoxLayout(this);
    connect(m_group, &QButtonGroup::idClicked, this, &VxOptionGroup::valueChanged);
    setOptions({u"Option1"_s, u"Option2"_s});
}

void VxOptionGroup::setOptions(const QStringList &captions)
{
    for (QAbstractButton *button : m_group->buttons()) {
        m_group->removeButton(button);
        delete button;
    }
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), this);
        button->setObjectName(u"Option%1"_s.arg(i + 1));
        m_group->addButton(button, i + 1);
        layout()->addWidget(button);
    }
    setValue(1);
}

int VxOptionGroup::count() const
{
    return int(m_group->buttons().size());
}

int VxOptionGroup::value() const
{
    // checkedId() is -1 when nothing is chosen, which becomes 0.
    return std::max(m_group->checkedId(), 0);
}

void VxOptionGroup::setValue(int option)
{
    if (QAbstractButton *button = m_group->button(option))
        button->setChecked(true);
}

} // namespace vx
