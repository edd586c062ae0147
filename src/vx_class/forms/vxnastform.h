// The window settings of a service dialog.
#pragma once

class QWidget;

namespace vx {

class VxNastForm
{
public:
    /// Call first in the form's constructor. Makes `form` modal, always on top, with
    /// tooltips, the background RGB(240,240,240) and the icon file the global cappicon names
    /// (none while it is empty); `dark` gives the background RGB(128,128,128). The form is
    /// centred over `mainWindow` (else its parent, else the screen) each time it is shown,
    /// at the size it has then. With `roztah` and a main window taller than 150 and wider
    /// than 100 pixels the form covers it instead (10 from the top, 10 in from each side, 40
    /// less high) and its buttons vx_konec1 and vx_help1, those it has, move to 85 and 170
    /// pixels left of its right edge.
    static void
    apply(QWidget *form, bool roztah = false, QWidget *mainWindow = nullptr, bool dark = false);
};

} // namespace vx
