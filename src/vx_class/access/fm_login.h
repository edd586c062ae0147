// fm_login: the login dialog: working date, user by name or number, password, five attempts.
#pragma once

#include "logincheck.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace vx {

/// The service dialog's window settings, without minimise and maximise buttons; the
/// supplier's web and mail addresses as links. The name box runs the name
/// check when it is left, the password box the password check, the login button both; every
/// failed check uses one of five attempts and the dialog closes when none are left. The
/// password is checked against the user that the name check found (LoginCheck).
class fm_login : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Attempts = 5;
    static constexpr int NameLength = 20;

    fm_login(LoginCheck &check, int number, const QString &name, QWidget *parent = nullptr);

    /// True only after a successful press of the login button.
    bool loggedIn() const { return m_vrat; }
    int number() const { return m_ucislo; }          // ucislo
    const QString &name() const { return m_ujmeno; } // ujmeno
    QDate date() const;                              // uz_datum
    int attemptsLeft() const { return m_upokusy; }

    /// The checks as leaving the boxes runs them; public so that tests can drive them.
    bool nameLeft();
    bool passwordLeft();
    void pressLogin();

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool useAttempt(); // false when none are left (the dialog is then closing)
    void showNumber();
    void refocus(QWidget *box);
    std::optional<LoginCheck::User> currentUser();

    LoginCheck &m_check;
    QDateEdit *m_datum = nullptr;
    QLineEdit *m_jmeno = nullptr;
    QLineEdit *m_cislo = nullptr;
    QLineEdit *m_heslo = nullptr;
    QPushButton *m_prihlasit = nullptr;
    QPushButton *m_konec = nullptr;

    QString m_ujmeno;
    int m_ucislo = 0;
    int m_upokusy = Attempts;
    bool m_vrat = false;
    bool m_lastKeyEsc = false;
    bool m_closing = false;
    bool m_refocusing = false;
    bool m_nameRefusedByClick = false;       // the press on the login button that left the name box
    std::optional<LoginCheck::User> m_found; // the user the name check found in this run
};

} // namespace vx
