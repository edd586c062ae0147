/*
 * Turns a saved view and a saved filter into one parameterised SELECT over a single table. Every
 * path is first resolved to a field of the schema, and the statement is put together from schema
 * names and fixed fragments only, while the user's values travel separately in the value list.
 * build() checks all condition lines before it asks for any value, then writes the WHERE clause in
 * a second pass. Each placeholder must have its value appended in the same order, or the values
 * shift to the wrong conditions. The first fault ends the build with a refusal text for the user.
 */
#include "pohledquery.h"

#include <platform/czechcollation.h>
#include <platform/date.h>
#include <platform/decimal.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

platform::Error refusal(const QString &text)
{
    return platform::Error{platform::ErrorCode::Invalid, text};
}

// Meant for names taken from the schema: a quote inside the name would not be doubled.
QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

bool isNumber(char type)
{
    return QByteArrayView("NIYFB").contains(type);
}

bool isText(char type)
{
    return type == 'C' || type == 'M';
}

// The stored scale of a number field: N by its decimals, Y by four places.
int scaleOf(const platform::FieldDef &field)
{
    return field.type == 'Y' ? 4 : field.type == 'N' ? field.dec : 0;
}

// Numbers are compared at six places at least, so that 12,5 stays twelve and a half.
constexpr int CompareScale = 6;

// Pairs a condition line with its resolved field. Both are borrowed pointers, into the caller's
// vector and the schema, so they serve only within one build() call.
struct Condition
{
    const FiltrPodminka *line;
    const platform::FieldDef *field;
};

} // namespace

platform::Result<PohledQuery> PohledQuery::build(const QString &table,
                                                 const QStringList &vyber,
                                                 const QStringList &tridit,
                                                 const std::vector<FiltrPodminka> &conditions,
                                                 const Ask &ask)
{
    const platform::TableDef *def = platform::findTable(table.trimmed());
    if (!def)
        return refusal(u"Tabulka %1 v databázi není."_s.arg(table.trimmed()));
    PohledQuery out;
    out.table = def->name;
    // The field that a path names, or a refusal naming the path.
    const auto fieldOf
        = [def](const QString &path) -> platform::Result<const platform::FieldDef *> {
        const QString trimmed = path.trimmed();
        const qsizetype point = trimmed.indexOf(u'.');
        // The path must start with this very table, in any letter case, and a point; a bare field
        // name or another table's path is refused.
        const platform::FieldDef *field
            = point > 0 && trimmed.left(point).compare(def->name, Qt::CaseInsensitive) == 0
                  ? def->field(trimmed.mid(point + 1))
                  : nullptr;
        if (!field)
            return refusal(u"Položka %1 v tabulce %2 není."_s.arg(trimmed, def->name));
        return field;
    };
    const auto column = [def](const platform::FieldDef &field) {
        return quoted(def->name) + u'.' + quoted(field.name);
    };

    QStringList selected;
    for (const QString &path : vyber) {
        auto field = fieldOf(path);
        if (!field)
            return field.error();
        // A field chosen twice is selected once, at its first place: A, B, A gives A, B.
        if (std::none_of(out.fields.begin(), out.fields.end(), [&](const platform::FieldDef &f) {
                return f.name == field.value()->name;
            })) {
            out.fields.push_back(*field.value());
            selected << column(*field.value());
        }
    }
    // A view without chosen fields shows all fields of the table.
    if (vyber.isEmpty()) {
        for (const platform::FieldDef &field : def->fields) {
            out.fields.push_back(field);
            selected << column(field);
        }
    }
    QStringList order;
    // Sort fields need not be among the selected ones; text fields get the Czech collation so that
    // they do not sort by bytes.
    for (const QString &path : tridit) {
        auto field = fieldOf(path);
        if (!field)
            return field.error();
        order << column(*field.value())
                     + (isText(field.value()->type)
                            ? u" COLLATE "_s + QLatin1String(platform::CzechCollation::Name)
                            : QString());
    }

    std::vector<Condition> checked;
    // First pass: connectors, parentheses and paths are checked here, so a faulty line is refused
    // before the user is asked for values.
    for (size_t i = 0; i < conditions.size(); ++i) {
        const FiltrPodminka &line = conditions[i];
        const QString spojka = line.spojka.trimmed().toUpper();
        // The first line's connector is ignored, as nothing precedes it; later an empty one is
        // accepted and becomes AND.
        if (i > 0 && !spojka.isEmpty() && spojka != u"AND"_s && spojka != u"OR"_s)
            return refusal(u"Neznámá spojka podmínky: %1"_s.arg(line.spojka.trimmed()));
        const QString open = line.zavorka1.trimmed(), close = line.zavorka2.trimmed();
        if ((!open.isEmpty() && open != u"("_s) || (!close.isEmpty() && close != u")"_s))
            return refusal(u"Chybná závorka v podmínce položky %1."_s.arg(line.pole.trimmed()));
        auto field = fieldOf(line.pole);
        if (!field)
            return field.error();
        checked.push_back({&line, field.value()});
    }
    // The loop above looked at each line alone; this checks how the parentheses fit together over
    // all lines.
    if (const auto fault = Filtry::checkParentheses(conditions))
        return refusal(fault->text);

    QString where;
    for (size_t i = 0; i < checked.size(); ++i) {
        const FiltrPodminka &line = *checked[i].line;
        const platform::FieldDef &field = *checked[i].field;
        QString value[2] = {line.hodnota1, line.hodnota2};
        // A stored value beginning with "?" is a prompt and is replaced by the answer. The whole
        // trimmed text goes to ask, question mark included, and without a callback the value is
        // empty.
        for (QString &v : value)
            if (v.trimmed().startsWith(u'?'))
                v = ask ? ask(v.trimmed()) : QString();
        int code = line.relace;
        // Codes 1 to 6 index the signs below and 7 means a range, or "contains" for texts; a
        // logical field knows just 1 and 2. Anything else, such as 0 or 9, falls back to 1, which
        // also keeps the index within the array.
        if (code < 1 || code > (field.type == 'L' ? 2 : 7))
            code = 1;
        static const char16_t *const signs[] = {u"=", u"<>", u"<", u"<=", u">=", u">"};
        const QString col = column(field);
        QString test;
        QVariantList bound;
        if (field.type == 'L') {
            test = col + (code == 1 ? u" <> 0"_s : u" = 0"_s);
        } else if (isText(field.type)) {
            // Both sides are compared trimmed and in upper case, so letter case does not matter;
            // "contains" leaves the column untrimmed and uses the first value alone.
            test = code == 7 ? u"instr(CZUPPER("_s + col + u"), ?) > 0"_s
                             : u"CZUPPER(TRIM(COALESCE("_s + col + u", ''))) "_s
                                   + QString::fromUtf16(signs[code - 1]) + u" ?"_s;
            bound << value[0].trimmed().toUpper();
        } else if (isNumber(field.type) || field.type == 'D' || field.type == 'T') {
            QString subject;
            QVariant v[2];
            if (isNumber(field.type)) {
                // Column and value are brought to the same whole-number scale. For an N field with
                // two decimals the scale is 6 and the factor 10000: a stored 1250 becomes
                // 12500000, the same as the typed 12,5 parsed at six places.
                const int scale = std::max(CompareScale, scaleOf(field));
                qint64 factor = 1;
                for (int k = scaleOf(field); k < scale; ++k)
                    factor *= 10;
                subject = u"(COALESCE("_s + col + u", 0) * "_s + QString::number(factor) + u')';
                for (int k = 0; k < 2; ++k) {
                    const QString text = value[k].trimmed().isEmpty() ? u"0"_s : value[k].trimmed();
                    const auto number = platform::Decimal::parse(text, scale);
                    // An empty value counts as 0. A second value that is no number is refused only
                    // for a range, since otherwise it is not bound.
                    if (!number && (k == 0 || code == 7))
                        return refusal(u"Hodnota „%1“ položky %2 není číslo."_s.arg(
                            value[k].trimmed(), line.pole.trimmed()));
                    v[k] = QVariant::fromValue<qint64>(number ? number->units() : 0);
                }
            } else {
                // For a T field only the first ten characters take part, the date without the
                // time, so they can be compared with an ISO date.
                subject = field.type == 'T' ? u"substr(COALESCE("_s + col + u", ''), 1, 10)"_s
                                            : u"COALESCE("_s + col + u", '')"_s;
                for (int k = 0; k < 2; ++k) {
                    // Unlike a number, a text that is no date does not refuse the query.
                    const auto date = platform::Date::parse(value[k].trimmed());
                    v[k] = date ? date->toIso() : u""_s;
                }
            }
            // A range has two placeholders and binds two values, both ends included; every other
            // relation has one of each.
            if (code == 7) {
                test = subject + u" BETWEEN ? AND ?"_s;
                bound << v[0] << v[1];
            } else {
                test = subject + u' ' + QString::fromUtf16(signs[code - 1]) + u" ?"_s;
                bound << v[0];
            }
        } else {
            test = u"1 = 1"_s; // a general field satisfies every condition
        }
        const QString spojka = line.spojka.trimmed().toUpper();
        // SQL binds AND tighter than OR, so a OR b AND c means a OR (b AND c) unless the lines
        // carry parentheses.
        if (i > 0)
            where += spojka == u"OR"_s ? u" OR "_s : u" AND "_s;
        where += (line.zavorka1.trimmed().isEmpty() ? QString() : u"("_s) + test
                 + (line.zavorka2.trimmed().isEmpty() ? QString() : u")"_s);
        // Appended in line order, matching the placeholders; logical and general fields add
        // nothing.
        out.values << bound;
    }
    out.sql = u"SELECT "_s + selected.join(u", "_s) + u" FROM "_s + quoted(def->name);
    if (!where.isEmpty())
        out.sql += u" WHERE "_s + where;
    if (!order.isEmpty())
        out.sql += u" ORDER BY "_s + order.join(u", "_s);
    return out;
}

} // namespace vx
