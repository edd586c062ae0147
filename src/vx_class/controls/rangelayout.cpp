/*
 * Sets two widgets side by side with a dash between them; the layout makes pair the parent of
 * both.
 */
#include "rangelayout.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vx {

void layOutRange(QWidget *pair, QWidget *from, QWidget *to)
{
    auto *layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(from);
    layout->addWidget(new QLabel(u"-"_s, pair));
    layout->addWidget(to);
}

} // namespace vx
