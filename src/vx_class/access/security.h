// Security: the rights object, one level per numbered right, kept in a user's rights memo.
#pragma once

#include <QString>

#include <vector>

namespace platform {
class Cursor;
}

namespace vx {

class VxProc;

/// The array aPRAVA: right n (1-based) has a level, 1 forbidden (the default), 2 allowed,
/// 3 read-only, and a name that only find() reads. Loaded from and saved into the memo field
/// named `application` ("tavro") of the user's row of the users table, in the form of
/// ArrayMemo under the name "aPRAVA". Works on the alias `uzivatel` of the service object's session,
/// opening the users table there when it is not open, and leaves it open on the user's row.
/// Notices go to a wait window that stays until a key or a click.
class Security
{
public:
    enum Level { Forbidden = 1, Allowed = 2, ReadOnly = 3 };
    static constexpr int DefaultSize = 200;
    static constexpr const char *ArrayName = "aPRAVA";

    explicit Security(VxProc &vx, int size = DefaultSize);
    ~Security();
    Security(const Security &) = delete;
    Security &operator=(const Security &) = delete;

    /// The program's rights object (osecurity), nullptr while none exists. Start-up makes the
    /// one it creates current; the users form and the rights editor work on it.
    static Security *current();
    static void setCurrent(Security *security);

    int size() const { return int(m_levels.size()); }
    /// The level of right `right`; Forbidden for a number outside 1..size().
    int level(int right) const;
    bool allowed(int right) const { return level(right) >= Allowed; }
    /// Sets the level of right `right` (ignored outside 1..size()); lives until the next load.
    void setLevel(int right, int level);
    QString name(int right) const;
    void setName(int right, const QString &name);

    const QString &application() const { return m_application; }
    void setApplication(const QString &field) { m_application = field; }
    int userId() const { return m_userId; }
    void setUserId(int number) { m_userId = number; }
    int loggedUser() const { return m_loggedUser; }
    void setLoggedUser(int number) { m_loggedUser = number; }

    /// Loads the memo of the user userId(). Rights the memo does not reach are forbidden; a
    /// memo never saved gets the all-forbidden array written into it; a memo that cannot be
    /// read back is rewritten with the all-forbidden array after the message that the safe
    /// setting was restored. Without an application, a user, or with a user not in the table,
    /// a notice and the array stays as it was. True when the array was loaded.
    bool restoreFromMemo();
    /// Writes the whole array into the memo of the user userId(), replacing it. False, with a
    /// notice or a message, when nothing was written.
    bool saveToMemo();
    /// Blanks the rights memo of every user.
    bool clearMemoAll();
    /// The level of the first right whose name begins with `name`; Forbidden when none does
    /// (and for an empty text).
    int find(const QString &name) const;

    /// The memo text of an array of `size` rights all at `level`: what the first administrator
    /// gets, and the all-forbidden default.
    static QString memoOf(int size, int level);

private:
    platform::Cursor *openUsers();
    /// The users table on the current user's row, after checking that an application and a
    /// user are set; otherwise nullptr, the reason told. `action` completes the messages.
    platform::Cursor *openUserRow(QStringView action, const QString &notFound);
    bool writeMemo(platform::Cursor &users, const QString &text);

    VxProc &m_vx;
    std::vector<int> m_levels;
    std::vector<QString> m_names;
    QString m_application;
    int m_userId = 0;
    int m_loggedUser = 0;
};

} // namespace vx
