/*
 * Stacks a label above a plain text edit in a column without margins. The label is tied to the
 * edit as its buddy, and callers reach the text through box().
 */
#include "vxedit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

VxEdit::VxEdit(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_box(new QPlainTextEdit(this))
{
    setObjectName(name);
    m_box->setObjectName(u"Editbox1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(u"Poznámka"_s, this);
    label->setObjectName(u"Label1"_s);
    label->setBuddy(m_box);
    layout->addWidget(label);
    layout->addWidget(m_box);
}

} // namespace vx
