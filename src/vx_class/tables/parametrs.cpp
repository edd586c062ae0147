// Parametrs: the per-user parameters object, kept in a user's parameters memo.
#include "parametrs.h"

#include "userstable.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/core/arraymemo.h>
#include <vx_class/core/vxproc.h>

using namespace Qt::StringLiterals;

namespace vx {

static constexpr const char *Alias = "uzivatel";

static QList<QVariant> falseArray(int size)
{
    // Two columns per row, stored row after row in one flat list: size 3 gives six false values.
    return QList<QVariant>(qsizetype(size) * 2, QVariant(false));
}

Parametrs::Parametrs(VxProc &vx, int size)
    : m_vx(vx)
    , m_size(std::max(size, 1))
    , m_values(falseArray(m_size))
{}

QVariant Parametrs::value(int row, int column) const
{
    if (row < 1 || row > m_size || column < 1 || column > 2)
        return {};
    // Rows and columns count from 1: row 2, column 1 is index 2.
    return m_values[(row - 1) * 2 + column - 1];
}

void Parametrs::setValue(int row, int column, const QVariant &value)
{
    if (row >= 1 && row <= m_size && column >= 1 && column <= 2)
        m_values[(row - 1) * 2 + column - 1] = value;
}

platform::Cursor *Parametrs::openUsers()
{
    // Found by name through the search path: the container of the data folder.
    return UsersTable::useAndSelect(m_vx, QString::fromLatin1(Alias), u"UZIVATEL"_s);
}

// Common entry of loading and saving: checks the settings, opens the users table and leaves its
// cursor on the user's row. The application name doubles as the memo's field name, so a table
// without that field gives nullptr.
platform::Cursor *Parametrs::openUserRow(QStringView action)
{
    if (m_application.trimmed().isEmpty()) {
        platform::messages().waitKey(u"Parametrs : není uveden název pole pro %1"_s.arg(action));
        return nullptr;
    }
    if (m_loggedUser == 0) {
        platform::messages().waitKey(u"Parametrs : není nastaven uživatel"_s);
        return nullptr;
    }
    platform::Cursor *users = openUsers();
    if (!users || users->fieldIndex(m_application) < 0)
        return nullptr;
    if (!UsersTable::seekNumber(*users, m_loggedUser)) {
        platform::messages().waitKey(
            u"Parametrs : specifikovaný uživatel nenalezen v tabulce uživatelů"_s);
        return nullptr;
    }
    return users;
}

bool Parametrs::restoreFromMemo()
{
    platform::Cursor *users = openUserRow(u"načtení");
    if (!users)
        return false;
    // Filled aside and moved in at the end, so a failure above leaves the present values
    // untouched. An empty or unreadable memo still succeeds, with all values false.
    QList<QVariant> values = falseArray(m_size);
    const QString memo = users->row().text(m_application);
    if (!memo.isEmpty()) {
        if (const auto saved = ArrayMemo::read(memo, QString::fromLatin1(ArrayName), 2)) {
            // Five saved rows read into a size of 3 lose the last two; two saved rows leave the
            // third false.
            const int rows = std::min(saved->rows, m_size);
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < saved->columns; ++column)
                    values[row * 2 + column] = saved->at(row, column);
            }
        }
    }
    m_values = std::move(values);
    m_loaded = true;
    return true;
}

bool Parametrs::saveToMemo()
{
    platform::Cursor *users = openUserRow(u"uložení");
    if (!users)
        return false;
    // Must carry the same array name and two columns that restoreFromMemo() asks for.
    const MemoArray array{QString::fromLatin1(ArrayName), m_size, 2, m_values};
    const QString text = ArrayMemo::write(array);
    return UsersTable::updateRow(*UsersTable::session(m_vx),
                                 *users,
                                 users->row().rowid(),
                                 [&](platform::Record &row) { row.setText(m_application, text); })
        .ok();
}

} // namespace vx
