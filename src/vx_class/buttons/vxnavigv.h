// The vertical navigation bar: first, previous, next, last, insert, delete, print and help.
#pragma once

#include <vx_class/controls/vxcommandgroup.h>

namespace platform {
class DataSession;
}

namespace vx {

class VxNavigV : public VxCommandGroup
{
    Q_OBJECT

public:
    VxNavigV(platform::DataSession *session,
             const QString &name = QStringLiteral("vx_navigv"),
             QWidget *parent = nullptr);
    QString nalias; // the table to move in; empty: the current alias

signals:
    void fmrefresh();
    /// Buttons 5, 7 and 8 have no action of their own: the placing form gives them one.
    void insertRequested();
    void printRequested();
    void helpRequested();
};

} // namespace vx
