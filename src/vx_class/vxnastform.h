// The window settings of a service dialog.
#pragma once

#include <QIcon>

class QWidget;

namespace vx {

class VxNastForm
{
public:
    /// Makes `form` modal, always on top, centred, with tooltips, the background
    /// RGB(240,240,240) and `icon`. With `roztah` and a main window taller than 150 and wider
    /// than 100 pixels the form covers it (10 from the top, 10 in from each side, 40 less
    /// high) and its buttons vx_konec1 and vx_help1 move to the right edge, those it has.
    /// `dark` gives the background RGB(128,128,128).
    static void apply(QWidget *form,
                      const QIcon &icon = {},
                      bool roztah = false,
                      QWidget *mainWindow = nullptr,
                      bool dark = false);
};

} // namespace vx
