// DbfTable: writes small dBASE-format tables, the old version's data the import reads.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport {

/// A table built field by field and row by row, written as a dBASE III file. Values are given
/// as text (converted to code page 852 for C fields unless given as bytes); a value is padded
/// to its field (text on the right, numbers on the left) and never cut, so a fixture that does
/// not fit fails the test.
class DbfTable
{
public:
    struct Field
    {
        const char *name;
        char type;
        int width;
        int decimals = 0;
    };
    explicit DbfTable(QList<Field> fields);

    /// One value per field, in field order: C fields as text in code page 852, N/F as
    /// numbers, L as "T"/"F", D as yyyyMMdd; a missing value is blank.
    DbfTable &row(const QStringList &values, bool deleted = false);
    /// A row given as the stored bytes of each field.
    DbfTable &rawRow(const QList<QByteArray> &values, bool deleted = false);

    QByteArray bytes() const;
    /// Writes the table to `path` (fails the test when it cannot).
    void save(const QString &path) const;

    /// `text` in code page 852.
    static QByteArray cp852(const QString &text);

private:
    QList<Field> m_fields;
    QList<QByteArray> m_records;
};

} // namespace testsupport
