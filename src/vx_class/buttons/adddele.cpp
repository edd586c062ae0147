/*
 * Places two buttons side by side and connects neither, so a click does only what the form
 * attaches through addButton() and removeButton().
 */
#include "adddele.h"

#include "cmdbutton.h"

#include <QHBoxLayout>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

AddDele::AddDele(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Neither pointer has a default in the class, so both must be set here before a getter is
    // used.
    m_add = new CmdButton(u"Cmdbutton1"_s,
                          u"list-add"_s,
                          QStyle::SP_ArrowRight,
                          u"Přidá položku do seznamu."_s,
                          this);
    m_remove = new CmdButton(u"Cmdbutton2"_s,
                             u"list-remove"_s,
                             QStyle::SP_ArrowLeft,
                             u"Vyřadí položku ze seznamu."_s,
                             this);
    layout->addWidget(m_add);
    layout->addWidget(m_remove);
}

} // namespace vx
