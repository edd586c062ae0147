// FRMPRAVA: the rights editor: one user's access levels in four pages, name, phone, e-mail.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <span>

class QButtonGroup;
class QLineEdit;

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace vx {
class Security;
class VxProc;
} // namespace vx

namespace shell {

/// Edits the levels held by the rights object (pointed at the edited user by the users form)
/// and the name, telephone and e-mail of the current row of the users table. The buttons write
/// a level into the rights object at once; "uložit práva" writes all its rows into the user's
/// rights memo; "konec" forgets nothing in memory but writes nothing.
class FRMPRAVA : public QDialog
{
    Q_OBJECT

public:
    /// A right on the editor: its number, its page, its caption and how many levels it offers
    /// (2: forbidden and allowed; 3: also read-only).
    struct Right
    {
        int number;
        const char *page;
        const char *caption;
        int levels;
    };
    /// Every right the program tests, in the order of the pages.
    static std::span<const Right> rights();

    FRMPRAVA(vx::VxProc &vx, vx::Security &security, QWidget *parent = nullptr);

    /// Registers the editor with the service object under its name, so that the users form
    /// opens it; it then works on the current rights object (vx::Security::current()).
    static void registerClass();

    /// The save button beside the personal data.
    void savePersonalData();
    /// "uložit práva".
    void saveRights();

private:
    vx::VxProc &m_vx;
    vx::Security &m_security;
    platform::DataSession *m_session = nullptr;
    platform::Cursor *m_users = nullptr;
    std::int64_t m_rowid = 0;
    QLineEdit *m_jmeno = nullptr;
    QLineEdit *m_telefon = nullptr;
    QLineEdit *m_email = nullptr;
};

} // namespace shell
