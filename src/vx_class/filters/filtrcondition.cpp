/*
 * Turns the rows of a filter condition into stored text and back, and into SQL with bound values
 * for one cursor. Text and rows share the Widths table, so writing and reading cut each line at
 * the same offsets. The SQL path takes each row through field lookup, operator check and value
 * conversion, and gathers tests into AND groups that are finally joined by OR. Values are
 * collected in the order of their question marks, an order that combining two filters also keeps.
 */
#include "filtrcondition.h"

#include <platform/cursor.h>
#include <platform/date.h>
#include <platform/decimal.h>

using namespace Qt::StringLiterals;

namespace vx {

// These texts are compared with what rows hold, including rows read back from storage. Changing
// Between, for instance, would make a stored "mezi" an unknown operator.
const QString FiltrCondition::And = u"a zároveň"_s;
const QString FiltrCondition::Or = u"nebo"_s;
const QString FiltrCondition::Between = u"mezi"_s;

namespace {

// With one blank between fields, the columns start at offsets 0, 11, 32, 63, 74 and 100. Stored
// texts depend on these numbers.
constexpr int Widths[] = {10, 20, 30, 10, 25, 25};

// Longer text is cut to the width, so a field can never push the following ones out of their
// columns.
QString fit(const QString &text, int width)
{
    return text.trimmed().leftJustified(width, u' ', true);
}

} // namespace

FiltrWhere FiltrWhere::both(const FiltrWhere &base, const FiltrWhere &condition)
{
    if (base.sql.isEmpty())
        return condition;
    if (condition.sql.isEmpty())
        return base;
    // The brackets keep an OR inside either part from mixing with the AND between them. The base's
    // values come first because its question marks do.
    return {u"("_s + base.sql + u") AND ("_s + condition.sql + u")"_s,
            base.values + condition.values};
}

QStringList FiltrCondition::operatorsFor(char type)
{
    switch (type) {
    case 'L':
        return {u"ANO"_s, u"NE"_s};
    case 'N':
    case 'I':
    case 'D':
        return {u"rovno"_s, u"větší než"_s, u"menší než"_s, Between};
    case 'C':
        return {u"rovno"_s, u"obsahuje"_s};
    default:
        return {};
    }
}

QString FiltrCondition::polozka(const std::vector<FiltrRow> &rows, const QDateTime &saved)
{
    QString out = u"** Oprava "_s + saved.toString(u"dd.MM.yyyy"_s) + u" čas "_s
                  + saved.toString(u"HH:mm:ss"_s) + u"\r\n"_s;
    for (const FiltrRow &row : rows) {
        const QString fields[]
            = {row.spojeni, row.pole, row.popis, row.podminka, row.hodnota1, row.hodnota2};
        QStringList line;
        for (int i = 0; i < 6; ++i)
            line << fit(fields[i], Widths[i]);
        out += line.join(u' ') + u"\r\n"_s;
    }
    return out;
}

std::vector<FiltrRow> FiltrCondition::rows(const QString &polozka)
{
    std::vector<FiltrRow> out;
    const QStringList lines = QString(polozka).remove(u'\r').split(u'\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        // Padding lets a line shorter than 125 characters be cut at the same offsets; what it
        // lacks comes out as empty fields.
        const QString line = lines[i].leftJustified(255, u' ');
        QString fields[6];
        int start = 0;
        for (int f = 0; f < 6; ++f) {
            fields[f] = line.mid(start, Widths[f]).trimmed();
            start += Widths[f] + 1;
        }
        out.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    return out;
}

// The field of the cursor that a row's path names: "ALIAS.field" of this cursor, or bare.
static int fieldOf(const platform::Cursor &cursor, const QString &path)
{
    // Splits at the last point, so the part before it may itself contain points. It must match the
    // cursor's alias or table name, in any case; otherwise the path belongs to another table and
    // gives -1.
    const qsizetype point = path.lastIndexOf(u'.');
    if (point >= 0) {
        const QString alias = path.left(point);
        if (alias.compare(cursor.alias(), Qt::CaseInsensitive) != 0
            && alias.compare(cursor.table(), Qt::CaseInsensitive) != 0)
            return -1;
    }
    // Without a point the index is -1, so the cut starts at 0 and takes the whole path.
    return cursor.fieldIndex(path.mid(point + 1));
}

platform::Result<FiltrWhere> FiltrCondition::where(const std::vector<FiltrRow> &rows,
                                                   const platform::Cursor &cursor,
                                                   QStringList *unknown)
{
    QStringList runs;
    QStringList run;
    QVariantList values;
    const auto refuse = [](const FiltrRow &row, const QString &why) {
        // All four texts are filled in by one arg call, so a percent mark typed into a value is
        // not taken for a placeholder.
        return platform::makeError(
            platform::ErrorCode::Invalid,
            u"Řádek filtru „%1 %2 %3“: %4"_s.arg(row.popis, row.podminka, row.hodnota1, why));
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const FiltrRow &row = rows[i];
        const int index = fieldOf(cursor, row.pole.trimmed());
        if (index < 0)
            return refuse(row, u"položka %1 v tabulce není."_s.arg(row.pole));
        const platform::FieldDef &field = cursor.fields()->at(size_t(index));
        // Must come before the operator check, which would otherwise only leave the row out
        // instead of refusing the filter.
        if (operatorsFor(field.type).isEmpty())
            return refuse(row, u"podle položky tohoto typu nelze filtrovat."_s);
        if (!operatorsFor(field.type).contains(row.podminka)) {
            if (unknown)
                *unknown << row.podminka;
            continue;
        }
        // A "nebo" closes the group so far: rows A, "a zároveň" B, "nebo" C give (A AND B) OR (C).
        // The first row's join is ignored, and an empty group is not closed, since "()" is not
        // valid SQL.
        if (i > 0 && row.spojeni == Or && !run.isEmpty()) {
            runs << u"("_s + run.join(u" AND "_s) + u")"_s;
            run.clear();
        }
        // The name comes from the field definition, not from the row's text, so nothing typed gets
        // into the SQL.
        const QString column = u"\""_s + field.name + u"\""_s;
        // A value as stored: numbers scaled to the field, dates as ISO text.
        const auto stored = [&](const QString &text) -> std::optional<QVariant> {
            if (field.type == 'D') {
                if (text.trimmed().isEmpty())
                    return QVariant(QString());
                const auto date = platform::Date::parse(text.trimmed());
                return date ? std::optional<QVariant>(date->toIso()) : std::nullopt;
            }
            // An empty number counts as 0. In a field with two decimals, "12" becomes 1200.
            const QString typed = text.trimmed().isEmpty() ? u"0"_s : text.trimmed();
            const auto number = platform::Decimal::parse(typed, field.dec);
            if (!number)
                return std::nullopt;
            return QVariant::fromValue<qint64>(number->units());
        };
        QString test;
        if (field.type == 'L') {
            test = column + (row.podminka == u"ANO"_s ? u" <> 0"_s : u" = 0"_s);
        } else if (field.type == 'C') {
            if (row.podminka == u"rovno"_s) {
                test = u"CZUPPER(TRIM("_s + column + u")) = ?"_s;
                values << row.hodnota1.trimmed().toUpper();
            } else {
                // instr looks for the text literally, so % and _ are not wildcards as they would
                // be with LIKE.
                test = u"instr(CZUPPER("_s + column + u"), ?) > 0"_s;
                values << row.hodnota1.trimmed().toUpper();
            }
        } else {
            const auto first = stored(row.hodnota1);
            if (!first)
                return refuse(row, u"hodnota „%1“ neodpovídá typu položky."_s.arg(row.hodnota1));
            if (row.podminka == Between) {
                const auto second = stored(row.hodnota2);
                if (!second)
                    return refuse(row,
                                  u"hodnota „%1“ neodpovídá typu položky."_s.arg(row.hodnota2));
                // BETWEEN includes both ends and expects the lower one first; a range of 10 to 5
                // matches nothing.
                test = column + u" BETWEEN ? AND ?"_s;
                values << *first << *second;
            } else {
                const QString sign = row.podminka == u"rovno"_s       ? u"="_s
                                     : row.podminka == u"větší než"_s ? u">"_s
                                                                      : u"<"_s;
                test = column + u' ' + sign + u" ?"_s;
                values << *first;
            }
        }
        run << test;
    }
    if (!run.isEmpty())
        runs << u"("_s + run.join(u" AND "_s) + u")"_s;
    // With no tests the SQL is empty, which stands for every row.
    return FiltrWhere{runs.join(u" OR "_s), values};
}

} // namespace vx
