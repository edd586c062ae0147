// UsersModel: the users grid: number, name, a masked password, administrator and retired.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <cstdint>

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace vx {

/// Rows of the users table in its order. The table is small (one row per storekeeper), so the
/// model reads it whole on refresh(). Edits of the name and the two flags are written at once,
/// each under its row's lock; a write that fails is reported and the row shows what is stored.
/// The password column shows ten asterisks in every row and stores nothing.
class UsersModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Number, Name, Password, Admin, Retired, ColumnCount };

    struct Row
    {
        std::int64_t rowid = 0;
        int number = 0;
        QString name;
        bool admin = false;
        bool retired = false;
    };

    UsersModel(platform::DataSession &session, platform::Cursor &users, QObject *parent = nullptr);

    void refresh();
    const Row &row(int index) const { return m_rows[index]; }
    int rowOf(std::int64_t rowid) const;
    /// Blanks the password (jm_heslo and jm_hash) of the row `index`; false when it failed.
    bool clearPassword(int index);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool write(int index, const QString &field, const QVariant &value);

    platform::DataSession &m_session;
    platform::Cursor &m_users;
    QList<Row> m_rows;
};

} // namespace vx
