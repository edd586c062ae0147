// DbfReader: reads a dBASE-format table (the free tables of the program's old version) whole.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace platform {

/// A table read into memory: its field descriptors and fixed-size records, with the memo file
/// beside it (.FPT or .DBT) when a memo field asks for it. Every value is checked where it is
/// read, so a broken record is an error naming the record and field, never a guessed value.
class DbfReader
{
public:
    struct Field
    {
        QString name; // upper case, as stored
        char type = 'C';
        int width = 0;
        int decimals = 0;
        int offset = 0; // within the record, after the deleted mark
    };

    /// Reads `path`. Fails (NotFound, Storage) when it cannot be read, Invalid when it is not a
    /// dBASE table or is cut short.
    static Result<DbfReader> open(const QString &path);
    /// The entry of `folder` named `name` in any letter case; empty when there is none.
    static QString findEntry(const QString &folder, const QString &name);

    const QString &path() const { return m_path; }
    const QList<Field> &fields() const { return m_fields; }
    /// The index of the field `name` (any case), -1 when the table has none.
    int fieldIndex(const QString &name) const;
    int recordCount() const { return m_count; }
    bool isDeleted(int record) const;

    /// The stored bytes of a field, trailing blanks (and NULs) removed.
    QByteArray bytes(int record, int field) const;
    /// A numeric field (N, F; also I, Y, B of later versions) as a count of 10^-scale, rounded
    /// half away from zero; blanks are 0.
    Result<qint64> number(int record, int field, int scale) const;
    /// A logical field: T, Y true; F, N, blank, ? false.
    Result<bool> logical(int record, int field) const;
    /// A date field; blanks are the null date.
    Result<QDate> date(int record, int field) const;
    /// The text of a memo field (without its terminator); an empty block number is empty.
    Result<QByteArray> memo(int record, int field) const;

private:
    Error fieldError(int record, int field, const QString &what) const;
    QByteArray raw(int record, int field) const;
    QString m_path;
    QByteArray m_data;
    QList<Field> m_fields;
    int m_count = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    mutable QByteArray m_memo;
    mutable bool m_memoRead = false;
    mutable bool m_memoFox = false;
};

} // namespace platform
