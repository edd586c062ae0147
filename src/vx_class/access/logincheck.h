// LoginCheck: who a typed name or number stands for, and whether a password is that user's.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace vx {

/// The check behind the login dialog. A name whose leading digits form a non-zero number finds
/// the first row with that jm_cislo ("12ab" finds user 12); any other name finds the first row
/// whose jm_uziv, trimmed and upper-cased, equals the name trimmed and upper-cased. A retired
/// user (jm_zrusen) is never found.
///
/// The password is checked against the row that the name check found, by its record number, so
/// a user given by number is checked against that user's own password even when another row
/// carries the same (or a blank) name.
class LoginCheck
{
public:
    struct User
    {
        std::int64_t rowid = 0;
        int number = 0; // jm_cislo
        QString name;   // jm_uziv as stored
        bool byNumber = false;
    };

    LoginCheck(platform::DataSession &session, platform::Cursor &users);

    /// The number a name box text stands for: leading blanks skipped, then its leading digits;
    /// 0 when it starts with no digit (then it is a name).
    static int leadingNumber(const QString &text);

    /// The user that `name` gives, or nullopt (unknown or retired).
    std::optional<User> find(const QString &name) const;
    /// True when `password` is the password of `user`: the row is read again by its record
    /// number and must still carry the same number and not be retired. A clear password left
    /// in jm_heslo is first turned into its hash, whatever the outcome.
    bool checkPassword(const User &user, const QString &password) const;

private:
    platform::DataSession &m_session;
    platform::Cursor &m_users;
};

} // namespace vx
