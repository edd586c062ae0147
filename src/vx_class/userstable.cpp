// UsersTable: opening the users table and writing one of its rows under the row's lock.
#include "userstable.h"

#include "passwordhash.h"
#include "vxproc.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/transaction.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace vx {

// The cursor is fetched from the current session in a second step, since use only tells whether it
// succeeded. Unlike useAndSelect, no alias is selected here.
platform::Cursor *UsersTable::open(VxProc &vx)
{
    const QString alias = QString::fromLatin1(Alias);
    if (!vx.use(alias, vx.globals().cAppUziv))
        return nullptr;
    platform::DataSession *current = session(vx);
    return current ? current->cursor(alias) : nullptr;
}

// Leaves alias selected in the current session on success. When the table does not open, it
// returns before the selection is touched.
platform::Cursor *UsersTable::useAndSelect(VxProc &vx, const QString &alias, const QString &file)
{
    if (!vx.use(alias, file))
        return nullptr;
    platform::DataSession *current = session(vx);
    if (!current)
        return nullptr;
    current->select(alias);
    return current->cursor(alias);
}

// Asked anew at each call, so it follows a change of the current session. The result can be null
// and both callers test it.
platform::DataSession *UsersTable::session(VxProc &vx)
{
    return vx.sessions().current();
}

// A hit leaves the cursor on the user's row. A failed lookup and an unknown number both give
// false.
bool UsersTable::seekNumber(platform::Cursor &users, int number)
{
    auto found = users.locate(u"jm_cislo = ?"_s, {number});
    return found.ok() && found.value();
}

// The callback edits a copy, which reaches the table only through update. It is not called when
// the lock is refused or the row has gone, so it must not carry work the caller depends on.
platform::Result<void> UsersTable::updateRow(platform::DataSession &session,
                                             platform::Cursor &users,
                                             std::int64_t rowid,
                                             const std::function<void(platform::Record &)> &change)
{
    if (auto locked = session.lockRecord(users.table(), rowid, platform::LockWait::Retry); !locked)
        return locked;
    // From here on there is no early return, so the record lock is released after a missing row or
    // a failed update too.
    platform::Result<void> result;
    if (!users.goTo(rowid)) {
        result = platform::makeError(platform::ErrorCode::NotFound, u"row is gone"_s);
    } else {
        platform::Record row = users.row();
        change(row);
        result = users.update(row);
        users.goTo(rowid);
    }
    session.unlockRecord(users.table(), rowid);
    return result;
}

// MAX over an empty table is NULL, which reads as 0, so 0 means either no users or a failed query.
int UsersTable::highestNumber(platform::DataSession &session)
{
    platform::Query query = session.query(u"SELECT MAX(jm_cislo) FROM UZIVATEL"_s);
    if (!query.isValid() || !query.exec())
        return 0;
    return query.value(0).toInt();
}

// Returns the row id of a new row in which only the number is filled in. Both the check and the
// insert run in one transaction.
platform::Result<std::int64_t>
UsersTable::addUser(platform::DataSession &session, platform::Cursor &users, int number)
{
    // Accepts 1 to 99999; 0 and 100000 are refused before a transaction is opened.
    if (number <= 0 || number > 99999)
        return platform::makeError(platform::ErrorCode::Invalid, u"user number"_s);
    platform::Transaction tx(session);
    if (!tx.isActive()) {
        // The transaction did not start, and commit is called only to obtain the error that says
        // why.
        auto failed = tx.commit();
        return failed.error();
    }
    // Read inside the write transaction: a number another workstation has just committed is
    // seen here, and nobody can commit one between this check and the insert.
    platform::Query taken = session.query(u"SELECT COUNT(*) FROM UZIVATEL WHERE jm_cislo = ?"_s);
    if (auto r = taken.exec({number}); !r)
        return r.error();
    if (taken.value(0).toInt() > 0)
        return platform::makeError(platform::ErrorCode::Duplicate, u"user number taken"_s);
    platform::Record row = users.blank();
    row.setInteger(u"jm_cislo"_s, number);
    auto inserted = users.insert(row);
    if (!inserted)
        return inserted.error();
    // The row id is handed out only once the commit has succeeded.
    if (auto committed = tx.commit(); !committed)
        return committed.error();
    return inserted.value();
}

// Returns the hash to check against: the stored one when there is no clear password, otherwise one
// computed from it. A missing row gives an empty string.
QString UsersTable::convertClearPassword(platform::DataSession &session,
                                         platform::Cursor &users,
                                         std::int64_t rowid)
{
    if (!users.goTo(rowid))
        return {};
    const QString clear = users.row().text(u"jm_heslo"_s).trimmed();
    if (clear.isEmpty())
        return users.row().text(u"jm_hash"_s).trimmed();
    const QString hash = PasswordHash::of(clear);
    // A row held by another workstation keeps its clear password until its next check; the
    // check itself still goes by the hash.
    (void)updateRow(session, users, rowid, [&](platform::Record &row) {
        // Both fields change in one update, so the row is not left holding the hash beside the
        // clear text.
        row.setText(u"jm_hash"_s, hash);
        row.setText(u"jm_heslo"_s, QString());
    });
    return hash;
}

int UsersTable::convertAllClearPasswords(platform::DataSession &session, platform::Cursor &users)
{
    // The row ids are gathered first, because the conversion moves the cursor that this loop
    // walks.
    std::vector<std::int64_t> rows;
    for (bool on = users.first(); on; on = users.next()) {
        if (!users.row().text(u"jm_heslo"_s).trimmed().isEmpty())
            rows.push_back(users.row().rowid());
    }
    if (rows.empty())
        return 0;
    int converted = 0;
    platform::Transaction tx(session);
    if (!tx.isActive())
        return 0; // another workstation is writing: the checks convert row by row later
    for (const std::int64_t rowid : rows) {
        // A row locked elsewhere is skipped without waiting and is not counted;
        // convertClearPassword can still deal with it later.
        if (!session.lockRecord(users.table(), rowid, platform::LockWait::NoWait))
            continue;
        if (users.goTo(rowid)) {
            platform::Record row = users.row();
            row.setText(u"jm_hash"_s, PasswordHash::of(row.text(u"jm_heslo"_s)));
            row.setText(u"jm_heslo"_s, QString());
            if (users.update(row))
                ++converted;
        }
        session.unlockRecord(users.table(), rowid);
    }
    // After a failed commit the counted rows do not stand, so the result is 0.
    if (!tx.commit())
        return 0;
    users.first();
    return converted;
}

} // namespace vx
