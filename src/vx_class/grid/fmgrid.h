// The column chooser "Nastavení mřížky" over the cursor VX_GRID of its caller's session.
#pragma once

#include <vx_class/forms/vxform.h>

namespace platform {
class DataSession;
}

namespace vx {

class Buttons;
class CmdButton;
class VxGrid;

class FmGrid : public VxForm
{
    Q_OBJECT

public:
    /// Shows VX_GRID of `session` (built by VxGrid::buildChooser): a tick box on ZAPNUTO and the
    /// read-only caption POPIS per row.
    FmGrid(platform::DataSession &session, QWidget *parent = nullptr);

    /// Opens the chooser modally; true when the user confirmed with the save button (the
    /// caller's llVYBER), false when the window was closed otherwise.
    static bool choose(platform::DataSession &session, QWidget *parent = nullptr);

    bool llVyber() const { return m_llVyber; }
    VxGrid *grid() const { return m_grid; }
    CmdButton *saveButton() const;
    CmdButton *tickAllButton() const { return m_tickAll; }

private:
    void tickAll();

    platform::DataSession &m_session;
    VxGrid *m_grid;
    Buttons *m_buttons;
    CmdButton *m_tickAll;
    bool m_llVyber = false;
};

} // namespace vx
