// UsersTable: the one way to the users table: opening it, reading a user's row, adding and
// writing rows under the row's lock.
#pragma once

#include <platform/result.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class Cursor;
class DataSession;
class Record;
} // namespace platform

namespace vx {

class VxProc;

class UsersTable
{
public:
    static constexpr const char *Alias = "UZIVATEL";

    /// Opens the users table at cAppUziv under the alias UZIVATEL through the service object's
    /// `use` (success at once when the alias is open); nullptr after use's message on failure.
    static platform::Cursor *open(VxProc &vx);
    /// Opens `file` under `alias` through the service object's `use` and makes it the current
    /// alias; nullptr after use's message on failure.
    static platform::Cursor *useAndSelect(VxProc &vx, const QString &alias, const QString &file);
    /// The session the service object's table services work in now (after a use).
    static platform::DataSession *session(VxProc &vx);

    /// Moves `users` to the first row, in its order, whose jm_cislo is `number`; false (at the
    /// end) when there is none.
    static bool seekNumber(platform::Cursor &users, int number);

    /// The trimmed name of user `number`, nullopt when no row has it or the table does not
    /// open. Opens the table in `session` under its alias when it is not open there (quietly:
    /// no message), and leaves the session's current alias and the table's row as they were.
    static std::optional<QString> userName(platform::DataSession &session, std::int64_t number);

    struct Contact
    {
        QString name;
        QString phone;
        QString email;
    };
    /// Name, phone and e-mail of user `number` as stored (trailing blanks kept), read by one
    /// query of `session`'s container without opening the table; nullopt when no row has it.
    static std::optional<Contact> contact(platform::DataSession &session, std::int64_t number);

    /// True when the stored users table has an older structure (the user number not stored as
    /// a number), which the structure repair brings up to date. The stored columns are asked,
    /// not a cursor, whose fields follow the definition.
    static bool olderStructure(platform::DataSession &session);

    /// Re-reads row `rowid` under its record lock (waiting the usual three tries), lets `change`
    /// alter it and writes it back, then releases the lock. Locked, NotFound (the row is gone)
    /// or a write failure leave the row as it was. The cursor ends on the row.
    static platform::Result<void> updateRow(platform::DataSession &session,
                                            platform::Cursor &users,
                                            std::int64_t rowid,
                                            const std::function<void(platform::Record &)> &change);

    /// The highest jm_cislo of the table, 0 when it is empty.
    static int highestNumber(platform::DataSession &session);
    /// Adds a row that holds only the user number `number`, checking inside the same write
    /// transaction that no row has it, so two workstations adding at once cannot both get it.
    /// Invalid for 0 or a number outside N(5), Duplicate when the number is taken, Locked when
    /// another workstation is writing the table for longer than the usual wait.
    static platform::Result<std::int64_t>
    addUser(platform::DataSession &session, platform::Cursor &users, int number);
    /// Adds the row that `fill` makes of a blank one, checking inside the same write transaction
    /// that the table is still empty: Duplicate when it holds a row, Locked as addUser.
    static platform::Result<std::int64_t>
    addFirstUser(platform::DataSession &session,
                 platform::Cursor &users,
                 const std::function<void(platform::Record &)> &fill);

    /// When the row of `rowid` still holds a clear password in jm_heslo, replaces it by its hash
    /// in jm_hash and blanks jm_heslo. Returns the stored hash that counts afterwards (the new
    /// one also when the write failed because another workstation held the row).
    static QString convertClearPassword(platform::DataSession &session,
                                        platform::Cursor &users,
                                        std::int64_t rowid);
    /// Converts every clear password of the table in one unit of work; rows locked by another
    /// workstation are left for their next check. Returns the number of rows converted.
    static int convertAllClearPasswords(platform::DataSession &session, platform::Cursor &users);
};

} // namespace vx
