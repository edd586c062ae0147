// Record: one row of a table, TEMP table or query, with typed access through the schema types.
#pragma once

#include "tabledef.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Currency;
class Date;
class DateTime;
class Decimal;

/// The field list a record follows; shared by every record of one cursor or query.
using FieldList = std::shared_ptr<const std::vector<FieldDef>>;

/// A row as stored: one raw value per field (qint64 for I, L, N and Y, QString for C, D, T and
/// M), the row's rowid (its record number, 0 for a row not yet stored) and the field list.
/// Typed getters convert from the stored form: N(w,d) and Y are integers scaled by 10^d
/// (Y: 10^4), D and T are ISO text. Setters convert to it: C is cut to its width and loses
/// trailing blanks. Field names are case-insensitive; an unknown name is a broken invariant
/// (Q_ASSERT) and reads as the empty value. Index access (`indexOf` once, then by index) is the
/// fast path for loops.
class Record
{
public:
    Record() = default;
    /// A record of the empty values of `fields` (what a new row holds).
    explicit Record(FieldList fields);

    const FieldList &fields() const { return m_fields; }
    int count() const { return int(m_values.size()); }
    int indexOf(const QString &fieldName) const; // -1 when absent, case-insensitive
    const FieldDef &field(int index) const { return (*m_fields)[size_t(index)]; }

    std::int64_t rowid() const { return m_rowid; }
    void setRowid(std::int64_t rowid) { m_rowid = rowid; }

    /// The stored value as it is (qint64 or QString).
    const QVariant &raw(int index) const { return m_values[index]; }
    const QVariant &raw(const QString &fieldName) const;
    void setRaw(int index, const QVariant &value) { m_values[index] = value; }
    /// Every stored value in field order.
    const QList<QVariant> &rawValues() const { return m_values; }
    void setRaw(const QString &fieldName, const QVariant &value);

    QString text(int index) const;
    QString text(const QString &fieldName) const { return text(indexOf(fieldName)); }
    std::int64_t integer(int index) const; // I, L, N(w,0); N(w,d) and Y give their whole part
    std::int64_t integer(const QString &fieldName) const { return integer(indexOf(fieldName)); }
    bool logical(int index) const;
    bool logical(const QString &fieldName) const { return logical(indexOf(fieldName)); }
    Decimal decimal(int index) const; // at the field's scale
    Decimal decimal(const QString &fieldName) const;
    Currency currency(int index) const; // Y as is; N(w,d) rounded to 4 places
    Currency currency(const QString &fieldName) const;
    Date date(int index) const; // empty on empty or bad text
    Date date(const QString &fieldName) const;
    DateTime dateTime(int index) const;
    DateTime dateTime(const QString &fieldName) const;

    void setText(int index, const QString &value); // C: right-trimmed, cut to width
    void setText(const QString &fieldName, const QString &value);
    void setInteger(int index, std::int64_t value); // N(w,d) and Y: scaled by 10^d
    void setInteger(const QString &fieldName, std::int64_t value);
    void setLogical(int index, bool value);
    void setLogical(const QString &fieldName, bool value);
    void setDecimal(int index, const Decimal &value); // rescaled to the field, half away from 0
    void setDecimal(const QString &fieldName, const Decimal &value);
    void setCurrency(int index, Currency value); // rescaled to the field, half away from 0
    void setCurrency(const QString &fieldName, Currency value);
    void setDate(int index, const Date &value);
    void setDate(const QString &fieldName, const Date &value);
    void setDateTime(int index, const DateTime &value);
    void setDateTime(const QString &fieldName, const DateTime &value);

    /// The empty value of a field type in its stored form ("" or 0).
    static QVariant emptyValue(const FieldDef &field);
    /// True when both records hold equal stored values (rowid and field list not compared).
    bool sameValues(const Record &other) const;

private:
    FieldList m_fields;
    QList<QVariant> m_values;
    std::int64_t m_rowid = 0;
};

} // namespace platform
