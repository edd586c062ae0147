// DbfWriter: a table file of the old desktop database format, as outside programs read it:
// the plain version-3 header with the code page 1250 mark, fixed-width records, no memo file.
#pragma once

#include "currency.h"
#include "date.h"
#include "result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace platform {

/// One column: name (at most 10 ASCII characters, stored in capitals), type C (text),
/// N (number), D (date) or L (logical), width and decimals (numbers only).
struct DbfField
{
    QString name;
    char type = 'C';
    int width = 1;
    int decimals = 0;
};

/// A value of one field: empty (blanks), a whole number, an amount (rounded half away from
/// zero to the field's decimals), a text, a date or a logical.
using DbfValue = std::variant<std::monostate, std::int64_t, Currency, QString, Date, bool>;

class DbfWriter
{
public:
    /// Throws std::invalid_argument for a field list the format cannot hold (a name too long
    /// or not ASCII, an unknown type, a width outside 1..254, decimals that leave no digit).
    explicit DbfWriter(std::vector<DbfField> fields);

    /// Appends a record, one value per field in order. Numbers are right-aligned with a
    /// decimal point; texts are padded with blanks in code page 1250 and cut at the width.
    /// Fails with Invalid, adding nothing, when a number does not fit its width or a value
    /// does not suit its field's type.
    Result<void> addRecord(const std::vector<DbfValue> &values);

    int recordCount() const { return m_count; }
    int headerLength() const { return 32 + 32 * int(m_fields.size()) + 1; }
    int recordLength() const { return m_recordLength; }

    /// The whole file: header (with `updated` as the date of the last change), records and
    /// the end mark.
    QByteArray bytes(const Date &updated) const;
    /// Writes bytes(updated) to `path` through a temporary file renamed into place, so a
    /// reader never meets a cut-off table; an existing file is replaced.
    Result<void> save(const QString &path, const Date &updated = Date::today()) const;

private:
    std::vector<DbfField> m_fields;
    QByteArray m_records;
    int m_recordLength = 1;
    int m_count = 0;
};

} // namespace platform
