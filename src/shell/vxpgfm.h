// The self-sizing page frame of the application's screens (margins kept to the form).
#pragma once

#include <vx_class/controls/vxpageframe.h>

namespace shell {

class VxPgfm : public vx::VxPageFrame
{
    Q_OBJECT

public:
    /// Two pages unless `pages` says otherwise, named Page1, Page2...
    explicit VxPgfm(const QString &name, int pages = 2, QWidget *parent = nullptr);
};

} // namespace shell
