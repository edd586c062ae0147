// UsersModel: the users grid: number, name, a masked password, administrator and retired.
#include "usersmodel.h"

#include <platform/cursor.h>
#include <platform/messages.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/tables/userstable.h>

using namespace Qt::StringLiterals;

namespace vx {

// Serves the users table to a grid from a copy of its rows held in memory. refresh reads that copy
// through the cursor, and the display methods answer from it without touching the table. An edit
// takes the other way: setData picks the field, write stores it by record number, reads the row
// back into the copy and tells the views. The session and cursor are kept as references, so they
// must outlive the model, and both reading and writing may move the cursor.
UsersModel::UsersModel(platform::DataSession &session, platform::Cursor &users, QObject *parent)
    : QAbstractTableModel(parent)
    , m_session(session)
    , m_users(users)
{
    refresh();
}

// The clearing and filling stay between beginResetModel and endResetModel, so views drop their old
// indexes. The cursor ends past the last row, and callers that need a certain row must go to it
// again.
void UsersModel::refresh()
{
    beginResetModel();
    m_rows.clear();
    for (bool on = m_users.first(); on; on = m_users.next()) {
        const platform::Record &r = m_users.row();
        // The values are matched by position; write fills a row in the same order, so the two
        // lists must change together.
        m_rows.append({r.rowid(),
                       int(r.integer(u"jm_cislo"_s)),
                       r.text(u"jm_uziv"_s),
                       r.logical(u"admin"_s),
                       r.logical(u"jm_zrusen"_s)});
    }
    endResetModel();
}

// Finds a user again after a refresh, when the grid position may have changed but the record
// number has not; -1 when the row is not in the copy.
int UsersModel::rowOf(std::int64_t rowid) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].rowid == rowid)
            return i;
    }
    return -1;
}

// A valid parent means a cell, and cells of a flat table have no children, hence 0.
int UsersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int UsersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UsersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Number:
        return u"  Číslo"_s;
    case Name:
        return u"  Jméno uživatele"_s;
    case Password:
        return u"  Heslo"_s;
    case Admin:
        return u"  Správce"_s;
    case Retired:
        return u"  Vyřazen"_s;
    default:
        return {};
    }
}

QVariant UsersModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &r = m_rows[index.row()];
    switch (index.column()) {
    case Number:
        // Padded to five places, so number 12 shows as three blanks and "12".
        if (role == Qt::DisplayRole)
            return QString::number(r.number).rightJustified(5, u' ');
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Name:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return r.name;
        break;
    case Password:
        // The mask is constant and the copy holds no password field, so a user without a password
        // looks the same as one with it.
        if (role == Qt::DisplayRole)
            return u"**********"_s;
        break;
    case Admin:
        if (role == Qt::CheckStateRole)
            return r.admin ? Qt::Checked : Qt::Unchecked;
        break;
    case Retired:
        if (role == Qt::CheckStateRole)
            return r.retired ? Qt::Checked : Qt::Unchecked;
        break;
    default:
        break;
    }
    return {};
}

// The columns opened here are the ones setData accepts; a new editable column needs both.
Qt::ItemFlags UsersModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Name)
        f |= Qt::ItemIsEditable;
    if (index.column() == Admin || index.column() == Retired)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// The index is used unchecked, so the caller must have tested it, as setData does. The type of the
// value picks the setter: a bool goes to a logical field, anything else is stored as text.
bool UsersModel::write(int index, const QString &field, const QVariant &value)
{
    const auto written
        = UsersTable::updateRow(m_session, m_users, m_rows[index].rowid, [&](platform::Record &r) {
              if (value.typeId() == QMetaType::Bool)
                  r.setLogical(field, value.toBool());
              else
                  r.setText(field, value.toString());
          });
    if (!written) {
        platform::messages().box(
            written.error().code == platform::ErrorCode::Locked
                ? u"Záznam uživatele právě upravuje jiná stanice, změna nebyla uložena."_s
                : u"Změnu se nepodařilo uložit."_s,
            platform::Box::Stop,
            u"Uživatelé"_s);
    }
    // The row shows what is stored now, whoever wrote it.
    if (m_users.goTo(m_rows[index].rowid)) {
        const platform::Record &r = m_users.row();
        m_rows[index] = {r.rowid(),
                         int(r.integer(u"jm_cislo"_s)),
                         r.text(u"jm_uziv"_s),
                         r.logical(u"admin"_s),
                         r.logical(u"jm_zrusen"_s)};
    }
    // Sent after a failed write too, so the grid returns from the user's input to the row as it
    // was read back.
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
    return written.ok();
}

bool UsersModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    // Names are cut to 30 characters: of 35 typed, the last 5 are dropped.
    if (index.column() == Name && role == Qt::EditRole)
        return write(index.row(), u"jm_uziv"_s, value.toString().left(30));
    if ((index.column() == Admin || index.column() == Retired) && role == Qt::CheckStateRole) {
        // Only Qt::Checked gives true; a partial check state counts as unchecked.
        const bool checked = value.toInt() == Qt::Checked;
        return write(index.row(), index.column() == Admin ? u"admin"_s : u"jm_zrusen"_s, checked);
    }
    return false;
}

// Empties the clear password and the hash in one update. If jm_heslo were left, the next login
// check would turn it into a hash again and the old password would still work. The grid needs no
// signal, because the masked column looks the same afterwards.
bool UsersModel::clearPassword(int index)
{
    if (index < 0 || index >= m_rows.size())
        return false;
    const auto written
        = UsersTable::updateRow(m_session, m_users, m_rows[index].rowid, [](platform::Record &r) {
              r.setText(u"jm_heslo"_s, QString());
              r.setText(u"jm_hash"_s, QString());
          });
    if (!written) {
        platform::messages().box(
            u"Záznam uživatele právě upravuje jiná stanice, heslo nebylo zrušeno."_s,
            platform::Box::Stop,
            u"Uživatelé"_s);
    }
    return written.ok();
}

} // namespace vx
