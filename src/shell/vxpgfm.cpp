/*
 * Fills the frame with `pages` empty tabs whose object name and caption are both Page1, Page2 and
 * so on.
 */
#include "vxpgfm.h"

using namespace Qt::StringLiterals;

namespace shell {

VxPgfm::VxPgfm(const QString &name, int pages, QWidget *parent)
    : vx::VxPageFrame(name, parent)
{
    for (int i = 1; i <= pages; ++i) {
        auto *page = new QWidget(this);
        page->setObjectName(u"Page%1"_s.arg(i));
        addTab(page, u"Page%1"_s.arg(i));
    }
}

} // namespace shell
