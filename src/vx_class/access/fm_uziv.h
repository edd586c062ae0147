// fm_uziv: the users form: add users, edit names and flags, remove passwords, open the rights.
#pragma once

#include <QDialog>

#include <cstdint>

class QPushButton;
class QSpinBox;
class QTableView;

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace vx {

class UsersModel;
class VxProc;

class fm_uziv : public QDialog
{
    Q_OBJECT

public:
    /// `users` is the open users table (alias UZIVATEL) of `session`.
    fm_uziv(VxProc &vx, platform::DataSession &session, platform::Cursor &users, QWidget *parent);

    /// The rights editor's registered name (empty: FRMPRAVA).
    QString fmprava;
    /// The record number the grid returns to when the form is activated again (0: none).
    std::int64_t pozice = 0;

    UsersModel &model() { return *m_model; }
    QTableView &grid() { return *m_grid; }

    void insertAsked();     // "vlož"
    void insertConfirmed(); // "OK"
    void openRights();      // "nastav"

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void returnToPosition();

    VxProc &m_vx;
    platform::DataSession &m_session;
    platform::Cursor &m_users;
    UsersModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QSpinBox *m_number = nullptr;
    QPushButton *m_ok = nullptr;
};

/// The user administration of the service object: opens the users table at cAppUziv (the
/// `path` argument is not used), shows the users form modally and selects the alias that was
/// selected before again. When a rights object exists, it holds the logged user's rights again
/// afterwards.
void uzivatele(VxProc &vx,
               const QString &path = {},
               const QString &rightsForm = {},
               QWidget *parent = nullptr);

} // namespace vx
