// Security: the rights object, one level per numbered right, kept in a user's rights memo.
#include "security.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/transaction.h>
#include <vx_class/core/arraymemo.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/tables/userstable.h>

using namespace Qt::StringLiterals;

namespace vx {

// Holds the levels and names of numbered rights in two parallel vectors and moves them to and from
// one memo field of a user's row. Loading and saving both go through openUserRow, which checks the
// settings and leaves the cursor on the row, and then writeMemo, which replaces the field there.
// The application and user number therefore have to be set before either call, while clearing all
// memos needs the application alone. Changed levels stay in memory until they are saved.
static constexpr const char *Alias = "uzivatel";

// A size of zero or less becomes 1, so the vectors are never empty; both get the same length,
// which the shared index relies on.
Security::Security(VxProc &vx, int size)
    : m_vx(vx)
    , m_levels(size_t(std::max(size, 1)), Forbidden)
    , m_names(size_t(std::max(size, 1)))
{}

// A plain pointer that owns nothing: whoever creates the object also destroys it.
static Security *s_current = nullptr;

// Withdraws the object only if it is still the current one, so destroying an older object does not
// unset a newer one.
Security::~Security()
{
    if (s_current == this)
        s_current = nullptr;
}

Security *Security::current()
{
    return s_current;
}

void Security::setCurrent(Security *security)
{
    s_current = security;
}

int Security::level(int right) const
{
    if (right < 1 || right > size())
        return Forbidden;
    return m_levels[size_t(right - 1)];
}

void Security::setLevel(int right, int level)
{
    if (right >= 1 && right <= size())
        m_levels[size_t(right - 1)] = level;
}

QString Security::name(int right) const
{
    if (right < 1 || right > size())
        return {};
    return m_names[size_t(right - 1)];
}

void Security::setName(int right, const QString &name)
{
    if (right >= 1 && right <= size())
        m_names[size_t(right - 1)] = name;
}

// Values run row by row, level then name: size 2 at level 1 gives 1, "", 1, "". The level goes in
// as qint64 because restoreFromMemo accepts only a LongLong in the first column.
QString Security::memoOf(int size, int level)
{
    MemoArray array{QString::fromLatin1(ArrayName), size, 2, {}};
    array.values.reserve(size * 2);
    for (int i = 0; i < size; ++i) {
        array.values.append(qint64(level));
        array.values.append(QString());
    }
    return ArrayMemo::write(array);
}

platform::Cursor *Security::openUsers()
{
    return UsersTable::useAndSelect(m_vx, QString::fromLatin1(Alias), m_vx.globals().cAppUziv);
}

// The settings are checked before the table is opened. A field the table does not have gets the
// same notice as a blank application, and a table that does not open returns nullptr with no
// notice from here. On success the cursor stands on the user's row, which the callers read and
// write.
platform::Cursor *Security::openUserRow(QStringView action, const QString &notFound)
{
    const QString noApplication
        = u"Security : není uveden název aplikace, pro kterou chcete práva %1"_s.arg(action);
    if (m_application.trimmed().isEmpty()) {
        platform::messages().waitKey(noApplication);
        return nullptr;
    }
    if (m_userId == 0) {
        platform::messages().waitKey(
            u"Security : není nastaven uživatel, pro kterého chcete práva %1"_s.arg(action));
        return nullptr;
    }
    platform::Cursor *users = openUsers();
    if (!users)
        return nullptr;
    if (users->fieldIndex(m_application) < 0) {
        platform::messages().waitKey(noApplication);
        return nullptr;
    }
    if (!UsersTable::seekNumber(*users, m_userId)) {
        platform::messages().waitKey(notFound);
        return nullptr;
    }
    return users;
}

// The row is addressed by the record number under the cursor, so the cursor must already be on the
// wanted user.
bool Security::writeMemo(platform::Cursor &users, const QString &text)
{
    const std::int64_t rowid = users.row().rowid();
    return UsersTable::updateRow(*UsersTable::session(m_vx),
                                 users,
                                 rowid,
                                 [&](platform::Record &row) { row.setText(m_application, text); })
        .ok();
}

// Builds the new levels and names in local vectors and moves them in at the end, so a refusal by
// openUserRow changes nothing. An empty or unreadable memo still counts as loaded: the result is
// true with every right forbidden.
bool Security::restoreFromMemo()
{
    platform::Cursor *users = openUserRow(
        u"načíst", u"Security : specifikovaný uživatel nenalezen v tabulce uživatelů"_s);
    if (!users)
        return false;

    // Whatever the memo holds, rights it does not reach start forbidden: never the levels of
    // the user loaded before.
    std::vector<int> levels(m_levels.size(), Forbidden);
    std::vector<QString> names(m_levels.size());
    const auto resetTampered = [&] {
        (void)writeMemo(*users, memoOf(size(), Forbidden));
        platform::messages().box(
            u"Nastavení práv bylo ilegálně změněno !\nBylo obnoveno bezpečné nastavení."_s,
            platform::Box::Warning,
            m_vx.globals().msgcap);
    };
    const QString memo = users->row().text(m_application);
    if (memo.isEmpty()) {
        // A failed write (the row held elsewhere) leaves the memo for the next load.
        (void)writeMemo(*users, memoOf(size(), Forbidden));
    } else if (const auto saved = ArrayMemo::read(memo, QString::fromLatin1(ArrayName), 2);
               saved && saved->columns == 2) {
        bool readable = true;
        // The shorter side sets the limit: of 250 saved rows an object of 200 rights takes the
        // first 200, and with 150 saved rows rights 151 to 200 stay forbidden.
        const int rows = std::min(saved->rows, size());
        for (int row = 0; row < rows && readable; ++row) {
            const QVariant &level = saved->at(row, 0);
            const QVariant &name = saved->at(row, 1);
            if (level.typeId() != QMetaType::LongLong || name.typeId() != QMetaType::QString) {
                readable = false;
                break;
            }
            // Clamped while still 64 bits wide: 5000000000 becomes 99 instead of being cut to some
            // other int.
            levels[size_t(row)] = int(std::clamp<qint64>(level.toLongLong(), -99, 99));
            names[size_t(row)] = name.toString();
        }
        // One row of the wrong type discards the good rows read before it as well, so no partly
        // loaded set of rights remains.
        if (!readable) {
            levels.assign(m_levels.size(), Forbidden);
            names.assign(m_levels.size(), QString());
            resetTampered();
        }
    } else {
        resetTampered();
    }
    m_levels = std::move(levels);
    m_names = std::move(names);
    return true;
}

// Writes size() rows, so saved rows beyond this object's size are dropped from the memo.
bool Security::saveToMemo()
{
    platform::Cursor *users
        = openUserRow(u"uložit", u"Security : specifikovaný uživatel nenalezen"_s);
    if (!users)
        return false;
    MemoArray array{QString::fromLatin1(ArrayName), size(), 2, {}};
    array.values.reserve(size() * 2);
    for (size_t i = 0; i < m_levels.size(); ++i) {
        array.values.append(qint64(m_levels[i]));
        array.values.append(m_names[i]);
    }
    if (!writeMemo(*users, ArrayMemo::write(array))) {
        platform::messages().box(
            u"Práva nebyla uložena: záznam uživatele právě upravuje jiná stanice."_s,
            platform::Box::Stop,
            m_vx.globals().msgcap);
        return false;
    }
    return true;
}

bool Security::clearMemoAll()
{
    if (m_application.trimmed().isEmpty()) {
        platform::messages().waitKey(
            u"Security : není uveden název aplikace, pro kterou chcete práva uložit"_s);
        return false;
    }
    platform::Cursor *users = openUsers();
    if (!users || users->fieldIndex(m_application) < 0)
        return false;
    // Record numbers are collected first, so the walk is over before updateRow gets the same
    // cursor. Rows whose memo is already empty are left out.
    std::vector<std::int64_t> rows;
    for (bool on = users->first(); on; on = users->next()) {
        if (!users->row().text(m_application).isEmpty())
            rows.push_back(users->row().rowid());
    }
    platform::Transaction tx(*UsersTable::session(m_vx));
    for (const std::int64_t rowid : rows) {
        const auto written = UsersTable::updateRow(
            *UsersTable::session(m_vx), *users, rowid, [&](platform::Record &row) {
                row.setText(m_application, QString());
            });
        if (!written)
            return false; // tx rolls back: every memo or none
    }
    return tx.commit().ok();
}

// The lowest right number wins: if right 5 is "Tisk faktur" and right 9 is "Tisk", find("Tisk")
// gives the level of right 5. The comparison is case-sensitive.
int Security::find(const QString &name) const
{
    // startsWith accepts an empty text as a beginning, so without this test an empty name could
    // return the level of an unrelated right.
    if (name.isEmpty())
        return Forbidden;
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i].startsWith(name))
            return m_levels[i];
    }
    return Forbidden;
}

} // namespace vx
