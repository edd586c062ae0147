// FMCESTY: the paths dialog offered before the login with the switch "/I".
#pragma once

#include <QDialog>

class QLineEdit;

namespace shell {

/// Three path boxes bound straight to the globals (data folder, backups, help file) and the
/// pair " ano" / " ne", which set shellGlobals().volba to 1 or 2 and close. The boxes write
/// into the globals as they are edited, so the paths hold for this run whatever the answer.
class FMCESTY : public QDialog
{
    Q_OBJECT

public:
    explicit FMCESTY(QWidget *parent = nullptr);

    /// Takes a help folder: it must hold TAVRO9.CHM (any case), then ccfhlp becomes the folder
    /// and that file name; otherwise the notice and nothing changes. False when refused.
    bool setHelpFolder(const QString &folder);

protected:
    /// Escape answers " ne"; the close box keeps volba as it is (1: the paths are saved).
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pickFolder(QLineEdit *box, bool help);
    QLineEdit *m_data = nullptr;
    QLineEdit *m_zal = nullptr;
    QLineEdit *m_hlp = nullptr;
};

} // namespace shell
