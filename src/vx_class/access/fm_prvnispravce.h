// fm_prvnispravce: the first administrator of a data folder that has no users yet.
#pragma once

#include <platform/result.h>

#include <QDialog>

#include <cstdint>

class QLineEdit;

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace vx {

class VxProc;

/// Asked at the first start on a data folder whose users table is empty: the name and the
/// password (typed twice) of the first administrator, who gets number 1, the administrator flag
/// and every right allowed. There is no built-in user or password.
class fm_prvnispravce : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Rights = 500;

    fm_prvnispravce(VxProc &vx,
                    platform::DataSession &session,
                    platform::Cursor &users,
                    QWidget *parent = nullptr);

    /// "Vytvořit": checks the boxes and creates the administrator; the dialog closes when done.
    void create();

    /// True when the users table (opened through the service object) has no row at all; false
    /// when it has rows or does not open.
    static bool needed(VxProc &vx);
    /// Shows the dialog when needed(); true when a user exists afterwards (the one created here
    /// or one another workstation created meanwhile).
    static bool run(VxProc &vx, QWidget *parent = nullptr);
    /// Adds the administrator row inside one write transaction that first checks that the
    /// table is still empty: Duplicate when a user exists, Invalid for an empty name or password.
    static platform::Result<std::int64_t> createAdministrator(platform::DataSession &session,
                                                              platform::Cursor &users,
                                                              const QString &name,
                                                              const QString &password);

private:
    VxProc &m_vx;
    platform::DataSession &m_session;
    platform::Cursor &m_users;
    QLineEdit *m_jmeno = nullptr;
    QLineEdit *m_heslo1 = nullptr;
    QLineEdit *m_heslo2 = nullptr;
};

} // namespace vx
