/*
 * Lays two VxRok boxes, Rok1 and Rok2, in one row without margins, a dash between them; the widget
 * owns them and deletes them with itself.
 */
#include "vx2rok.h"

#include "vxrok.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vx {

Vx2Rok::Vx2Rok(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_from(new VxRok(u"Rok1"_s, this))
    , m_to(new VxRok(u"Rok2"_s, this))
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_from);
    layout->addWidget(new QLabel(u"-"_s, this));
    layout->addWidget(m_to);
}

} // namespace vx
