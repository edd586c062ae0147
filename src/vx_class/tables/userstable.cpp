// UsersTable: opening the users table and writing one of its rows under the row's lock.
#include "userstable.h"

#include "passwordhash.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/tablerebuild.h>
#include <platform/transaction.h>
#include <vx_class/core/vxproc.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace vx {

// Opens the users table and reads, adds and changes its rows. open() and useAndSelect() go through
// the service object's `use`, while the other methods work on the session or cursor they are
// given. Changes to an existing row are made under its record lock, in updateRow() or in
// convertAllClearPasswords(), and new rows go through insertIfNone(), which checks and inserts in
// one transaction. The password conversions move a clear jm_heslo into jm_hash by way of
// PasswordHash.
platform::Cursor *UsersTable::open(VxProc &vx)
{
    const QString alias = QString::fromLatin1(Alias);
    if (!vx.use(alias, vx.globals().cAppUziv))
        return nullptr;
    platform::DataSession *current = session(vx);
    return current ? current->cursor(alias) : nullptr;
}

// The session is asked for only after `use` has succeeded, and `alias` is then selected
// explicitly, which open() does not do.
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

platform::DataSession *UsersTable::session(VxProc &vx)
{
    return vx.sessions().current();
}

// A failed search and a search without a match both give false, so the caller cannot tell them
// apart.
bool UsersTable::seekNumber(platform::Cursor &users, int number)
{
    auto found = users.locate(u"jm_cislo = ?"_s, {number});
    return found.ok() && found.value();
}

// A row found with a blank name gives an empty text, not nullopt. If the table had to be opened
// here, it stays open afterwards.
std::optional<QString> UsersTable::userName(platform::DataSession &session, std::int64_t number)
{
    const QString alias = QString::fromLatin1(Alias);
    const QString previous = session.currentAlias();
    platform::Cursor *users = session.cursor(alias);
    if (!users) {
        auto opened = session.use(alias, alias, platform::OpenMode::Shared);
        users = opened ? *opened : nullptr;
    }
    std::optional<QString> name;
    if (users) {
        // locate() moves the cursor, so the position is noted first; a record number of 0 is taken
        // as no position to return to.
        const std::int64_t keep = users->recno();
        auto found = users->locate(u"jm_cislo = ?"_s, {QVariant::fromValue<qint64>(number)});
        if (found && *found)
            name = users->row().text(u"jm_uziv"_s).trimmed();
        if (keep != 0)
            users->goTo(keep);
    }
    // Done on every path, also when the table did not open, since opening may change the current
    // alias.
    session.select(previous);
    return name;
}

std::optional<UsersTable::Contact> UsersTable::contact(platform::DataSession &session,
                                                       std::int64_t number)
{
    platform::Query query
        = session.query(u"SELECT jm_uziv, jm_tel, jm_email FROM UZIVATEL WHERE jm_cislo = ?"_s);
    if (!query.isValid() || !query.exec({QVariant::fromValue<qint64>(number)}))
        return std::nullopt;
    // Two cases end in nullopt here: reading the row failed, or there was no row.
    const auto row = query.next();
    if (!row || !row.value())
        return std::nullopt;
    return Contact{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
}

bool UsersTable::olderStructure(platform::DataSession &session)
{
    const auto stored = platform::TableRebuild::storedColumns(session, QString::fromLatin1(Alias));
    if (stored.empty())
        return false; // not in the container: nothing here can tell
    for (const auto &column : stored) {
        if (column.name.compare(u"jm_cislo"_s, Qt::CaseInsensitive) == 0)
            return column.storage != 'I';
    }
    // Columns are stored but none of them is jm_cislo, which also counts as the older structure.
    return true;
}

// The row is read only once the lock is held, so `change` works on current values and does not
// write back what another workstation has since replaced. When the lock is refused the method
// returns at once, with nothing to release; after that, a missing row and a failed write both
// still reach the unlock.
platform::Result<void> UsersTable::updateRow(platform::DataSession &session,
                                             platform::Cursor &users,
                                             std::int64_t rowid,
                                             const std::function<void(platform::Record &)> &change)
{
    if (auto locked = session.lockRecord(users.table(), rowid, platform::LockWait::Retry); !locked)
        return locked;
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

// MAX over an empty table is NULL, which toInt() turns into 0. A query that fails gives 0 as well.
int UsersTable::highestNumber(platform::DataSession &session)
{
    platform::Query query = session.query(u"SELECT MAX(jm_cislo) FROM UZIVATEL"_s);
    if (!query.isValid() || !query.exec())
        return 0;
    return query.value(0).toInt();
}

// Inserts the row `fill` makes when `count` (a COUNT query over the table with `values`) finds
// none, inside one write transaction: a row another workstation has just committed is seen
// here, and nobody can commit one between the check and the insert.
static platform::Result<std::int64_t>
insertIfNone(platform::DataSession &session,
             platform::Cursor &users,
             const QString &count,
             const QVariantList &values,
             const QString &taken,
             const std::function<void(platform::Record &)> &fill)
{
    platform::Transaction tx(session);
    // When the transaction did not start, commit() is called only to obtain the error that says
    // why.
    if (!tx.isActive()) {
        auto failed = tx.commit();
        return failed.error();
    }
    platform::Query existing = session.query(count);
    if (auto r = existing.exec(values); !r)
        return r.error();
    // Leaving here, as on any error above the commit, means the transaction is not committed.
    if (existing.value(0).toInt() > 0)
        return platform::makeError(platform::ErrorCode::Duplicate, taken);
    platform::Record row = users.blank();
    fill(row);
    auto inserted = users.insert(row);
    if (!inserted)
        return inserted.error();
    // The insert counts only once the commit has succeeded; until then its value is not returned.
    if (auto committed = tx.commit(); !committed)
        return committed.error();
    return inserted.value();
}

platform::Result<std::int64_t>
UsersTable::addUser(platform::DataSession &session, platform::Cursor &users, int number)
{
    // Checked before any transaction starts: 1 and 99999 pass, 0 and 100000 are Invalid.
    if (number <= 0 || number > 99999)
        return platform::makeError(platform::ErrorCode::Invalid, u"user number"_s);
    return insertIfNone(session,
                        users,
                        u"SELECT COUNT(*) FROM UZIVATEL WHERE jm_cislo = ?"_s,
                        {number},
                        u"user number taken"_s,
                        [number](platform::Record &row) { row.setInteger(u"jm_cislo"_s, number); });
}

platform::Result<std::int64_t>
UsersTable::addFirstUser(platform::DataSession &session,
                         platform::Cursor &users,
                         const std::function<void(platform::Record &)> &fill)
{
    // The count has no condition, so a single row of any kind is enough for Duplicate.
    return insertIfNone(
        session, users, u"SELECT COUNT(*) FROM UZIVATEL"_s, {}, u"users exist"_s, fill);
}

// A clear password takes precedence over jm_hash, which is returned only when jm_heslo is blank.
// An empty result means either that the row is gone or that no password is stored.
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
        // Both fields change in one update, so the hash is not stored without the clear text being
        // blanked.
        row.setText(u"jm_hash"_s, hash);
        row.setText(u"jm_heslo"_s, QString());
    });
    return hash;
}

int UsersTable::convertAllClearPasswords(platform::DataSession &session, platform::Cursor &users)
{
    // Row ids are gathered first and the rows changed in a second pass, so the updates cannot
    // disturb the walk by next().
    std::vector<std::int64_t> rows;
    for (bool on = users.first(); on; on = users.next()) {
        if (!users.row().text(u"jm_heslo"_s).trimmed().isEmpty())
            rows.push_back(users.row().rowid());
    }
    // With nothing to convert, no write transaction is started.
    if (rows.empty())
        return 0;
    int converted = 0;
    platform::Transaction tx(session);
    if (!tx.isActive())
        return 0; // another workstation is writing: the checks convert row by row later
    for (const std::int64_t rowid : rows) {
        // No waiting here, since the write transaction is already open and would be held up by
        // each locked row.
        if (!session.lockRecord(users.table(), rowid, platform::LockWait::NoWait))
            continue;
        if (users.goTo(rowid)) {
            platform::Record row = users.row();
            row.setText(u"jm_hash"_s, PasswordHash::of(row.text(u"jm_heslo"_s)));
            row.setText(u"jm_heslo"_s, QString());
            // Only rows actually written are counted: with five clear passwords and one row locked
            // elsewhere, the result is 4.
            if (users.update(row))
                ++converted;
        }
        session.unlockRecord(users.table(), rowid);
    }
    // A failed commit gives 0, whatever was counted, because none of the changes was kept.
    if (!tx.commit())
        return 0;
    users.first();
    return converted;
}

} // namespace vx
