// Parametrs: the per-user parameters object, kept in a user's parameters memo.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {
class Cursor;
}

namespace vx {

class VxProc;

/// The array aparametrs of size() rows and 2 columns, every element false until loaded, kept
/// in the memo field named `application` ("p_tavro") of the user's row, in the form of
/// ArrayMemo under the name "aparametrs". Works on the alias `uzivatel` of the service
/// object's session, opening the users table there when it is not open. Nothing reads the values yet.
class Parametrs
{
public:
    static constexpr int DefaultSize = 100;
    static constexpr const char *ArrayName = "aparametrs";

    explicit Parametrs(VxProc &vx, int size = DefaultSize);

    int size() const { return m_size; }
    /// Element (row, column), 1-based; an invalid QVariant outside the array.
    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);
    bool isLoaded() const { return m_loaded; }

    const QString &application() const { return m_application; }
    void setApplication(const QString &field) { m_application = field; }
    int loggedUser() const { return m_loggedUser; }
    void setLoggedUser(int number) { m_loggedUser = number; }

    /// Loads the memo of the user loggedUser(): the array of false values, with what the memo
    /// holds read over it as far as it reaches (an empty or unreadable memo adds nothing, and
    /// nothing is written). Notices, and the array unchanged, without an application, a user or
    /// with a user not in the table. True when the array was set.
    bool restoreFromMemo();
    /// Writes the array into the memo of the user loggedUser(). False when nothing was written.
    bool saveToMemo();

private:
    platform::Cursor *openUsers();
    /// The users table on the logged user's row, after checking that a field and a user are
    /// set; otherwise nullptr. `action` completes the message.
    platform::Cursor *openUserRow(QStringView action);

    VxProc &m_vx;
    int m_size;
    QList<QVariant> m_values; // row-major, 2 columns
    QString m_application;
    int m_loggedUser = 0;
    bool m_loaded = false;
};

} // namespace vx
