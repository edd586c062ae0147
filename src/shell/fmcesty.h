// FMCESTY: the paths dialog offered before the login with the switch "/I".
#pragma once

#include <QDialog>

namespace vx {
class VxGetDir;
}

namespace shell {

/// Three path pickers bound straight to the globals (data folder, backups, help file) and the
/// pair " ano" / " ne", which set shellGlobals().volba to 1 or 2 and close. The pickers write
/// into the globals as they are edited, so the paths hold for this run whatever the answer.
/// A typed folder is checked when its box is left (a missing one is offered for creation); a
/// double click in a box or its "..." button opens the folder dialog. The help picker takes
/// only a folder that holds TAVRO9.CHM, and stores the folder with that file name.
class FMCESTY : public QDialog
{
    Q_OBJECT

public:
    explicit FMCESTY(QWidget *parent = nullptr);

    /// The pickers, in the dialog's order: "Data:", "Zálohy:", "Nápověda:".
    vx::VxGetDir *data() const { return m_data; }
    vx::VxGetDir *zal() const { return m_zal; }
    vx::VxGetDir *hlp() const { return m_hlp; }

protected:
    /// Escape answers " ne"; the close box keeps volba as it is (1: the paths are saved).
    void keyPressEvent(QKeyEvent *event) override;

private:
    vx::VxGetDir *m_data = nullptr;
    vx::VxGetDir *m_zal = nullptr;
    vx::VxGetDir *m_hlp = nullptr;
};

} // namespace shell
