// The logical locks table VX_LOCK and the service object's logical locks over it.
#include "vxlocktable.h"

#include "userstable.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/messages.h>
#include <platform/record.h>
#include <vx_class/core/frameworktables.h>
#include <vx_class/core/valuekinds.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/core/workstation.h>

#include <QDir>

using namespace Qt::StringLiterals;

namespace vx {

// Looks for the exact name first and walks the whole folder only when that misses, so a file
// stored as vx_lock.sqlite is still found where the file system tells case apart. A missing or
// empty folder gives false, which sends the callers to plain table locks.
bool VxLockTable::existsIn(const QString &folder)
{
    const QString file = QString::fromLatin1(Alias) + u".sqlite"_s;
    const QStringList found = QDir(folder).entryList({file}, QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty())
        return true;
    for (const QString &entry : QDir(folder).entryList(QDir::Files))
        if (entry.compare(file, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Capitals make every spelling of a table name share one lock: faktury and FAKTURY both give
// VX_LOCK/FAKTURY. Code that takes, tests or frees the lock has to build the key here.
QString VxLockTable::lockName(const QString &table)
{
    return u"VX_LOCK/"_s + table.toUpper();
}

// Cutting can leave a blank at the end, so the trim comes last. holderOf trims the stored value as
// well, which lets z_unlock_all compare the two with a plain inequality.
QString VxLockTable::station()
{
    const int width = FrameworkTables::vxLock().field(u"stanice"_s)->width;
    return Workstation::identification().toUpper().left(width).trimmed();
}

// A cursor that is already open is handed back with opened left false, so the caller knows that it
// must not close it.
platform::Cursor *
VxLockTable::open(platform::DataSession &session, const QString &folder, bool &opened)
{
    const QString alias = QString::fromLatin1(Alias);
    opened = false;
    if (platform::Cursor *open = session.cursor(alias))
        return open;
    auto used = session.use(alias, QDir(folder).filePath(alias), platform::OpenMode::Shared);
    if (!used)
        return nullptr;
    opened = true;
    return used.value();
}

// On success the cursor stays on the row found, and holderOf, rewrite and empty then work on that
// row. A failed lookup gives false just as a missing row does.
bool VxLockTable::find(platform::Cursor &locks, const QString &table)
{
    const auto found = locks.locate(u"soubor = ?"_s, {table.toUpper()});
    return found && found.value();
}

// Works on the row the cursor stands on, so a successful find or a step of a walk has to come
// first. The texts are trimmed for the comparisons made later.
VxLockTable::Holder VxLockTable::holderOf(const platform::Cursor &locks)
{
    const platform::Record &row = locks.row();
    return {row.text(u"program"_s).trimmed(),
            row.integer(u"uzivatel"_s),
            row.text(u"stanice"_s).trimmed(),
            row.integer(u"ds"_s)};
}

// Leaves soubor alone: the key is set once, when take inserts the row, and stays through every
// later change of holder.
static void
fill(platform::Record &row, const VxLockTable::Holder &holder, const platform::DateTime &when)
{
    row.setText(u"program"_s, holder.program);
    row.setInteger(u"uzivatel"_s, holder.user);
    row.setText(u"stanice"_s, holder.station);
    row.setInteger(u"ds"_s, holder.session);
    row.setDateTime(u"cas"_s, when);
}

// Rewrites the current row under its record lock, which ends with the write.
static platform::Result<void>
rewrite(platform::Cursor &locks, const VxLockTable::Holder &holder, const platform::DateTime &when)
{
    // The row number is kept for the unlock and for the return to the row afterwards; z_unlock_all
    // relies on that return when it goes on with next().
    const std::int64_t rowid = locks.recno();
    platform::DataSession &session = locks.session();
    if (auto locked = session.lockRecord(locks.table(), rowid, platform::LockWait::Retry); !locked)
        return locked;
    platform::Record row = locks.row();
    fill(row, holder, when);
    auto written = locks.update(row);
    // The record lock is given back whether or not the update succeeded; the outcome travels in
    // written.
    session.unlockRecord(locks.table(), rowid);
    locks.goTo(rowid);
    return written;
}

// The caller should already hold the table's named lock, as z_flock does. That lock keeps two
// stations that both find no row from inserting one each for the same table.
platform::Result<void> VxLockTable::take(platform::Cursor &locks,
                                         const QString &table,
                                         const Holder &holder,
                                         const platform::DateTime &when)
{
    if (find(locks, table))
        return rewrite(locks, holder, when);
    platform::Record row = locks.blank();
    row.setText(u"soubor"_s, table.toUpper());
    fill(row, holder, when);
    auto inserted = locks.insert(row);
    if (!inserted)
        return inserted.error();
    return {};
}

// The row itself stays, with its soubor, so the next take rewrites it instead of inserting. A
// default Holder has user 0 and no station, which is what isFree looks for, and cas then tells
// when the lock was given up.
platform::Result<void> VxLockTable::empty(platform::Cursor &locks, const platform::DateTime &when)
{
    return rewrite(locks, Holder{}, when);
}

// The service object's logical locks. ---------------------------------------------------------

namespace {

// Notes the current alias and gives it back, when it is still open, however the call ends;
// closes VX_LOCK when the call opened it.
class AliasKeeper
{
public:
    // Has to be built before openLocks is called, so that the alias noted is the caller's own. The
    // session is held by reference and must outlive the keeper.
    explicit AliasKeeper(platform::DataSession &session)
        : m_session(session)
        , m_noted(session.currentAlias())
    {}
    ~AliasKeeper()
    {
        // Closing goes first, so that the selection of the caller's alias is the last change made
        // to the session.
        if (m_opened)
            m_session.close(QString::fromLatin1(VxLockTable::Alias));
        if (m_session.isOpen(m_noted))
            m_session.select(m_noted);
    }
    // A copy would close the table and select the alias a second time.
    AliasKeeper(const AliasKeeper &) = delete;
    AliasKeeper &operator=(const AliasKeeper &) = delete;

    platform::Cursor *openLocks(const QString &folder)
    {
        bool opened = false;
        platform::Cursor *locks = VxLockTable::open(m_session, folder, opened);
        // Once set, the flag stays set: a second call in a loop finds the table open and reports
        // opened as false, which must not cancel the closing.
        m_opened = m_opened || opened;
        return locks;
    }

private:
    platform::DataSession &m_session;
    QString m_noted;
    bool m_opened = false;
};

// The kind is tested first because toBool alone would also turn a number such as 1 into true.
bool isTrue(const QVariant &value)
{
    return isLogical(value) && value.toBool();
}

bool isFree(const VxLockTable::Holder &holder)
{
    return holder.user == 0 && holder.station.isEmpty();
}

} // namespace

// Without a VX_LOCK file the cursor's own table lock decides. With one, the named lock decides and
// the row only records the holder. The argument silent suppresses just the message about another
// holder; the other refusals are still shown.
bool VxProc::z_flock(const QVariant &alias, const QVariant &silent)
{
    platform::DataSession *session = lockSession();
    const QString name = aliasOrCurrent(alias, session);
    platform::Cursor *cursor = session ? session->cursor(name) : nullptr;
    const auto refused = [&] {
        mb(u"Soubor "_s + name + u" se nepodařilo uzamknout.\n\n"_s + tryLater(),
           16,
           u"Upozornění ..."_s);
        return false;
    };
    if (!cursor)
        return refused();
    const QString folder = session->dataFolder();
    if (!VxLockTable::existsIn(folder))
        return cursor->lockTable(platform::LockWait::Retry) ? true : refused();

    // The key comes from the cursor's table and not from its alias, so two aliases of one table
    // compete for the same lock.
    const QString table = cursor->table().toUpper();
    // z_unlock and z_unlock_all go by this list to choose between logical and plain locks. The
    // folder is noted before the attempt, so it stays listed after a refusal too.
    if (!loSeznam_VX_Lock.contains(folder, Qt::CaseInsensitive))
        loSeznam_VX_Lock.append(folder);
    // Lives until the method returns, so the row can still be read for the message at the end.
    AliasKeeper keeper(*session);
    platform::Cursor *locks = keeper.openLocks(folder);
    if (!locks)
        return refused();

    const QString key = VxLockTable::lockName(table);
    // Asked before lockName, since afterwards a new lock could not be told from one held earlier.
    const bool renewing = session->holdsName(key);
    if (session->lockName(key, platform::LockWait::NoWait)) {
        const VxLockTable::Holder me{programCode.trimmed().toUpper(),
                                     m_globals.uz_cislo,
                                     VxLockTable::station(),
                                     m_sessions.currentNumber()};
        if (VxLockTable::take(*locks, table, me, platform::DateTime(clock())))
            return true;
        // Only a lock won by this call is given back when the row cannot be written; one held from
        // an earlier call stays in force.
        if (!renewing)
            session->unlockName(key);
        return refused();
    }
    if (isTrue(silent))
        return false;
    // The winner takes the lock before it writes the row, so the row may still be missing here.
    // The message then shows user 0 and no time.
    const bool found = VxLockTable::find(*locks, table);
    const VxLockTable::Holder holder
        = found ? VxLockTable::holderOf(*locks) : VxLockTable::Holder{};
    const std::optional<QString> user = UsersTable::userName(*session, holder.user);
    platform::messages().clearWait();
    mb(u"Soubor "_s + table + u" má zamčený uživatel č. "_s + QString::number(holder.user)
           + u".\nJméno uživatele: "_s + user.value_or(u"(neznámý)"_s) + u"\nOd: "_s
           + (found ? locks->row().dateTime(u"cas"_s).toText() : QString()) + u"\nNa stanici: "_s
           + holder.station + u"."_s,
       16,
       u"Upozornění ..."_s);
    return false;
}

// Gives true when the lock is released or there was nothing to release, and false when the row
// names another user, the table does not open or the row cannot be emptied.
bool VxProc::z_unlock(const QVariant &alias, const QVariant &silent)
{
    Q_UNUSED(silent);
    platform::DataSession *session = lockSession();
    const QString name = aliasOrCurrent(alias, session);
    platform::Cursor *cursor = session ? session->cursor(name) : nullptr;
    // With no folder noted by z_flock there is no logical lock to look for, so only the cursor's
    // own locks are dropped.
    if (loSeznam_VX_Lock.isEmpty() || !session) {
        if (cursor)
            cursor->unlock();
        return true;
    }
    // When the table is already closed the alias stands in for its name, so its logical lock can
    // still be released.
    const QString table = cursor ? cursor->table().toUpper() : name.toUpper();
    const QString key = VxLockTable::lockName(table);
    AliasKeeper keeper(*session);
    bool released = false;
    for (const QString &folder : std::as_const(loSeznam_VX_Lock)) {
        // A session's logical locks live beside its own container only.
        if (folder.compare(session->dataFolder(), Qt::CaseInsensitive) != 0)
            continue;
        if (!VxLockTable::existsIn(folder)) {
            if (cursor)
                cursor->unlock();
            return true;
        }
        platform::Cursor *locks = keeper.openLocks(folder);
        if (!locks)
            continue;
        if (!VxLockTable::find(*locks, table)) {
            released = true;
            continue;
        }
        const VxLockTable::Holder holder = VxLockTable::holderOf(*locks);
        const platform::DateTime now(clock());
        if (session->holdsName(key)) {
            // The row is emptied while the lock is still held. In the opposite order another
            // station could take the lock and write its name, and this write would then wipe it.
            if (!VxLockTable::empty(*locks, now))
                continue; // the row still names us, and so does the lock
            session->unlockName(key);
            released = true;
        } else if (isFree(holder)) {
            // The row names nobody and this session holds no lock, so there is nothing left to do.
            released = true;
        } else if (holder.user == m_globals.uz_cislo
                   && session->lockName(key, platform::LockWait::NoWait)) {
            // Our own row whose holder is gone (a crashed run, another session closed).
            released = VxLockTable::empty(*locks, now).ok();
            // This lock was taken only to guard the write, so it goes back even when the write
            // failed.
            session->unlockName(key);
        }
    }
    return released;
}

// Releases the rows that match this program, user and station, and only those of the current
// session unless allsessions is a logical true. The result is true on every path, even when some
// row could not be emptied.
bool VxProc::z_unlock_all(const QVariant &allsessions)
{
    platform::DataSession *session = lockSession();
    if (!session)
        return true;
    if (loSeznam_VX_Lock.isEmpty()) {
        session->unlockAll();
        return true;
    }
    const bool all = isTrue(allsessions);
    const int current = m_sessions.currentNumber();
    // Program and station are put in the form z_flock writes, so that they match the stored
    // values.
    const QString program = programCode.trimmed().toUpper();
    const QString station = VxLockTable::station();
    AliasKeeper keeper(*session);
    for (const QString &folder : std::as_const(loSeznam_VX_Lock)) {
        if (folder.compare(session->dataFolder(), Qt::CaseInsensitive) != 0)
            continue;
        if (!VxLockTable::existsIn(folder)) {
            session->unlockAll();
            return true;
        }
        platform::Cursor *locks = keeper.openLocks(folder);
        if (!locks)
            continue;
        // The walk can change rows as it goes, because rewrite puts the cursor back on the same
        // row before next() is called.
        for (bool more = locks->first(); more; more = locks->next()) {
            const VxLockTable::Holder holder = VxLockTable::holderOf(*locks);
            if (holder.program.compare(program, Qt::CaseInsensitive) != 0
                || holder.user != m_globals.uz_cislo || holder.station != station
                || (!all && holder.session != current))
                continue;
            const QString key = VxLockTable::lockName(locks->row().text(u"soubor"_s));
            // The number in the row may belong to a closed session, or to a live one that never
            // took this lock, so holdsName is asked as well.
            platform::DataSession *owner = m_sessions.find(int(holder.session));
            const bool ownerHolds = owner && owner->holdsName(key);
            // A row whose holder is gone is emptied only when no one else took the lock since.
            if (!ownerHolds && !session->lockName(key, platform::LockWait::NoWait))
                continue;
            // The owner's lock is dropped only after its row is emptied; if that fails, both stay
            // and still agree.
            if (VxLockTable::empty(*locks, platform::DateTime(clock()))) {
                if (ownerHolds)
                    owner->unlockName(key);
            }
            if (!ownerHolds)
                session->unlockName(key);
        }
    }
    return true;
}

} // namespace vx
