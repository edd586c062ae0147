// Typed access to the stored values of a row.
#include "record.h"

#include "currency.h"
#include "date.h"
#include "decimal.h"

using namespace Qt::StringLiterals;

namespace platform {

// These types are kept as QString and the others as qint64, which decides the empty value a new
// field gets.
static bool isTextType(char type)
{
    return type == 'C' || type == 'D' || type == 'T' || type == 'M';
}

// The exponent must stay at 18 or below, since 10^19 no longer fits 64 bits; zero gives 1.
static std::int64_t powerOfTen(int exponent)
{
    std::int64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// Stored scale of a numeric field: N(w,d) by 10^d, Y by 10^4, others by 1.
static int scaleOf(const FieldDef &field)
{
    if (field.type == 'Y')
        return 4;
    if (field.type == 'N')
        return field.dec;
    return 0;
}

// One shared invalid QVariant, so raw() can return a reference even for an unknown name. It
// converts to no text and to 0, which suits both kinds of field.
static const QVariant &emptyRaw()
{
    static const QVariant empty;
    return empty;
}

// Values and fields run in parallel, one value per field at the same index, and the accessors rely
// on that. A null field list leaves the record with no values, so every index is out of range.
Record::Record(FieldList fields)
    : m_fields(std::move(fields))
{
    if (!m_fields)
        return;
    m_values.reserve(qsizetype(m_fields->size()));
    for (const FieldDef &f : *m_fields)
        m_values.append(emptyValue(f));
}

QVariant Record::emptyValue(const FieldDef &field)
{
    if (isTextType(field.type))
        return QString(u""_s);
    return QVariant::fromValue<qint64>(0);
}

// Scans from the front, so with two fields of one name the first wins.
int Record::indexOf(const QString &fieldName) const
{
    if (!m_fields)
        return -1;
    const auto &fields = *m_fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const QVariant &Record::raw(const QString &fieldName) const
{
    const int i = indexOf(fieldName);
    Q_ASSERT_X(i >= 0, "Record::raw", qPrintable(fieldName));
    return i < 0 ? emptyRaw() : m_values[i];
}

void Record::setRaw(const QString &fieldName, const QVariant &value)
{
    const int i = indexOf(fieldName);
    Q_ASSERT_X(i >= 0, "Record::setRaw", qPrintable(fieldName));
    if (i >= 0)
        m_values[i] = value;
}

// Gives the stored form: an N field with two decimals holding 12.50 is stored as 1250 and reads as
// "1250". Use decimal() for the scaled value.
QString Record::text(int index) const
{
    if (index < 0 || index >= m_values.size())
        return {};
    return m_values[index].toString();
}

std::int64_t Record::integer(int index) const
{
    if (index < 0 || index >= m_values.size())
        return 0;
    const std::int64_t stored = m_values[index].toLongLong();
    const int scale = scaleOf(field(index));
    // Integer division cuts toward zero: 1299 at scale 2 gives 12, and -1299 gives -12.
    return scale == 0 ? stored : stored / powerOfTen(scale);
}

bool Record::logical(int index) const
{
    if (index < 0 || index >= m_values.size())
        return false;
    return m_values[index].toLongLong() != 0;
}

Decimal Record::decimal(int index) const
{
    if (index < 0 || index >= m_values.size())
        return {};
    return Decimal::fromUnits(m_values[index].toLongLong(), scaleOf(field(index)));
}

Currency Record::currency(int index) const
{
    if (index < 0 || index >= m_values.size())
        return {};
    const FieldDef &f = field(index);
    const std::int64_t stored = m_values[index].toLongLong();
    // A Y field and Currency both count in ten-thousandths, so the number passes over unchanged;
    // the other types go through Decimal at their own scale.
    if (f.type == 'Y')
        return Currency::fromUnits(stored);
    return Decimal::fromUnits(stored, scaleOf(f)).toCurrency();
}

Date Record::date(int index) const
{
    if (index < 0 || index >= m_values.size())
        return {};
    return Date::fromIso(m_values[index].toString()).value_or(Date());
}

DateTime Record::dateTime(int index) const
{
    if (index < 0 || index >= m_values.size())
        return {};
    return DateTime::fromIso(m_values[index].toString()).value_or(DateTime());
}

// The getters by name need no check of their own: an unknown name gives index -1, which the index
// getter answers with an empty value.
Decimal Record::decimal(const QString &fieldName) const
{
    return decimal(indexOf(fieldName));
}
Currency Record::currency(const QString &fieldName) const
{
    return currency(indexOf(fieldName));
}
Date Record::date(const QString &fieldName) const
{
    return date(indexOf(fieldName));
}
DateTime Record::dateTime(const QString &fieldName) const
{
    return dateTime(indexOf(fieldName));
}

void Record::setText(int index, const QString &value)
{
    Q_ASSERT(index >= 0 && index < m_values.size());
    if (index < 0 || index >= m_values.size())
        return;
    const FieldDef &f = field(index);
    // Only C is fitted to its width; the other types keep the text exactly as given.
    if (f.type != 'C') {
        m_values[index] = value;
        return;
    }
    // Cut first, then trim, as the cut can leave blanks at the end: "AB  CD" at width 4 becomes
    // "AB  " and then "AB". A width of 0 means no cut, and only blanks are trimmed, not tabs.
    QString stored = f.width > 0 ? value.left(f.width) : value;
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1) == u' ')
        --end;
    stored.truncate(end);
    m_values[index] = stored;
}

void Record::setInteger(int index, std::int64_t value)
{
    Q_ASSERT(index >= 0 && index < m_values.size());
    if (index < 0 || index >= m_values.size())
        return;
    m_values[index] = QVariant::fromValue<qint64>(value * powerOfTen(scaleOf(field(index))));
}

void Record::setLogical(int index, bool value)
{
    Q_ASSERT(index >= 0 && index < m_values.size());
    if (index < 0 || index >= m_values.size())
        return;
    m_values[index] = QVariant::fromValue<qint64>(value ? 1 : 0);
}

void Record::setDecimal(int index, const Decimal &value)
{
    Q_ASSERT(index >= 0 && index < m_values.size());
    if (index < 0 || index >= m_values.size())
        return;
    // Bringing the value to the field's scale first makes its units equal the stored integer: 12.5
    // for two decimals becomes 12.50, stored as 1250.
    m_values[index] = QVariant::fromValue<qint64>(value.rescaled(scaleOf(field(index))).units());
}

void Record::setCurrency(int index, Currency value)
{
    Q_ASSERT(index >= 0 && index < m_values.size());
    if (index < 0 || index >= m_values.size())
        return;
    const FieldDef &f = field(index);
    if (f.type == 'Y') {
        m_values[index] = QVariant::fromValue<qint64>(value.units());
        return;
    }
    setDecimal(index, Decimal::fromCurrency(value));
}

void Record::setDate(int index, const Date &value)
{
    Q_ASSERT(index >= 0 && index < m_values.size());
    if (index < 0 || index >= m_values.size())
        return;
    m_values[index] = value.toIso();
}

void Record::setDateTime(int index, const DateTime &value)
{
    Q_ASSERT(index >= 0 && index < m_values.size());
    if (index < 0 || index >= m_values.size())
        return;
    m_values[index] = value.toIso();
}

// An unknown name reaches the index setter as -1: it asserts there, and where asserts are compiled
// out the call changes nothing.
void Record::setText(const QString &fieldName, const QString &value)
{
    setText(indexOf(fieldName), value);
}
void Record::setInteger(const QString &fieldName, std::int64_t value)
{
    setInteger(indexOf(fieldName), value);
}
void Record::setLogical(const QString &fieldName, bool value)
{
    setLogical(indexOf(fieldName), value);
}
void Record::setDecimal(const QString &fieldName, const Decimal &value)
{
    setDecimal(indexOf(fieldName), value);
}
void Record::setCurrency(const QString &fieldName, Currency value)
{
    setCurrency(indexOf(fieldName), value);
}
void Record::setDate(const QString &fieldName, const Date &value)
{
    setDate(indexOf(fieldName), value);
}
void Record::setDateTime(const QString &fieldName, const DateTime &value)
{
    setDateTime(indexOf(fieldName), value);
}

bool Record::sameValues(const Record &other) const
{
    if (m_values.size() != other.m_values.size())
        return false;
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const QVariant &a = m_values[i];
        const QVariant &b = other.m_values[i];
        // Only QString counts as text; everything else is compared as a 64-bit integer, so an int
        // 5 equals a qint64 5, while the text "5" and the number 5 differ.
        const bool aText = a.typeId() == QMetaType::QString;
        const bool bText = b.typeId() == QMetaType::QString;
        if (aText != bText)
            return false;
        if (aText ? a.toString() != b.toString() : a.toLongLong() != b.toLongLong())
            return false;
    }
    return true;
}

} // namespace platform
