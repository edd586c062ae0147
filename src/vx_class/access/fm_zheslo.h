// fm_zheslo: the logged user replaces his own password.
#pragma once

#include <QDialog>

class QLineEdit;

namespace vx {

class VxProc;

class fm_zheslo : public QDialog
{
    Q_OBJECT

public:
    /// Results of ulozeni_hesla.
    enum Outcome {
        Stored = 1,
        TableNotOpen = -1,
        UserNotFound = -2,
        WrongOldPassword = -3,
        RepeatDiffers = -4,
        RowLocked = -5 // the row was held by another workstation: nothing was stored
    };

    explicit fm_zheslo(VxProc &vx, QWidget *parent = nullptr);

    /// Stores the new password of the logged user (uz_cislo and uz_jmeno) when the old one is
    /// right and the new one was typed twice alike; only its hash is stored.
    int ulozeni_hesla();
    /// "ULOŽIT": ulozeni_hesla, its message, and the dialog closes whatever the result.
    void save();

    /// The refusal text of a result (empty for Stored).
    static QString refusal(int outcome);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VxProc &m_vx;
    QLineEdit *m_heslo = nullptr;
    QLineEdit *m_heslo1 = nullptr;
    QLineEdit *m_heslo2 = nullptr;
};

/// The password change of the service object: works in the default data session (1), opens
/// the users table there, shows the dialog and closes the table again when it was not open in
/// that session before. The session the services worked in before is theirs again afterwards.
/// False when the users table does not open.
bool zmenheslo(VxProc &vx, QWidget *parent = nullptr);

} // namespace vx
