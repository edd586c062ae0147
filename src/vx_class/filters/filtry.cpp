/*
 * Keeps named filters in the table FILTRY, one record per filter, with all its conditions packed
 * into one memo text. The static functions convert that text, name relations, check parentheses
 * and decide who may see or change a filter. The other methods work through one shared cursor,
 * m_filtry, and move its position as they search. Changing an existing filter starts with find,
 * which puts the cursor on the record; rights are checked before anything is written.
 */
#include "filtry.h"

#include <platform/cursor.h>
#include <platform/record.h>
#include <platform/tabledef.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vx {

const platform::TableDef &Filtry::table()
{
    // Built at the first call and then shared by all callers, so the returned reference stays
    // valid.
    static const platform::TableDef def{u"FILTRY"_s,
                                        {{u"id"_s, 'I', 4, 0},
                                         {u"vlastnik"_s, 'N', 5, 0},
                                         {u"tabulka"_s, 'C', 30, 0},
                                         {u"typ"_s, 'C', 1, 0},
                                         {u"nazev"_s, 'C', 60, 0},
                                         {u"filtr"_s, 'M', 4, 0}},
                                        {{u"ID"_s, {u"id"_s}, true, {}}},
                                        true,
                                        true,
                                        u"Uložené filtry"_s};
    return def;
}

// Each condition becomes seven tab-separated fields ended by a carriage return. Texts are padded
// or cut to fixed widths; with a one-digit relation a line has 92 characters, well below the 255
// that conditions() reads.
QString Filtry::lines(const std::vector<FiltrPodminka> &conditions)
{
    QString out;
    for (const FiltrPodminka &c : conditions) {
        out += QStringList{c.spojka.leftJustified(3, u' ', true),
                           c.zavorka1.leftJustified(1, u' ', true),
                           c.pole.leftJustified(20, u' ', true),
                           QString::number(c.relace),
                           c.hodnota1.leftJustified(30, u' ', true),
                           c.hodnota2.leftJustified(30, u' ', true),
                           c.zavorka2.leftJustified(1, u' ', true)}
                   .join(u'\t')
               + u'\r';
    }
    return out;
}

static bool logicalType(char type)
{
    return type == 'L';
}

std::vector<FiltrPodminka> Filtry::conditions(const QString &text,
                                              const std::function<char(const QString &)> &typeOf)
{
    std::vector<FiltrPodminka> out;
    for (const QString &raw : text.split(u'\r')) {
        const QString line = raw.left(255);
        // Skips the empty piece after the last carriage return, and a lone line feed where lines
        // end in CR LF.
        if (line.trimmed().size() <= 1 && line.size() <= 1)
            continue;
        const QStringList f = line.split(u'\t');
        // A line with too few tabs gives empty fields instead of reading past the end of the list.
        const auto field = [&f](int n) { return n < f.size() ? f[n].trimmed() : QString(); };
        FiltrPodminka c{
            field(0), field(1), field(2), field(3).toInt(), field(4), field(5), field(6)};
        // Without a typeOf function each field counts as 'C', which allows relations 1 to 7.
        const char type = typeOf ? typeOf(c.pole) : 'C';
        const int highest = logicalType(type) ? 2 : 7;
        // A relation that is not a number reads as 0 and so becomes 1, as does one too high for
        // the type: 3 on a logical field turns into 1.
        if (c.relace < 1 || c.relace > highest)
            c.relace = 1;
        out.push_back(c);
    }
    return out;
}

// Codes count from 1, hence the minus one at the arrays. Code 7 reads differently by type, and a
// pair with no text comes back as type and number, such as "L-3".
QString Filtry::relationText(char type, int code)
{
    static const char16_t *const logical[] = {u"PRAVDA", u"NEPRAVDA"};
    static const char16_t *const common[]
        = {u"JE ROVNO", u"NENÍ ROVNO", u"MENŠÍ", u"MENŠÍ,ROVNO", u"VĚTŠÍ,ROVNO", u"VĚTŠÍ"};
    static const QString numeric = u"NIYFBDT"_s;
    static const QString character = u"CM"_s;
    if (type == 'L' && code >= 1 && code <= 2)
        return QString::fromUtf16(logical[code - 1]);
    if (type != 'L' && code >= 1 && code <= 6)
        return QString::fromUtf16(common[code - 1]);
    if (code == 7 && numeric.contains(QChar::fromLatin1(type)))
        return u"JE MEZI"_s;
    if (code == 7 && character.contains(QChar::fromLatin1(type)))
        return u"OBSAHUJE"_s;
    return QChar::fromLatin1(type) + u"-"_s + QString::number(code);
}

// One flag is enough because parentheses may not nest: a second "(" before a ")" is a fault. The
// left one is tested first, so a single row may both open and close. Rows are numbered from 0, and
// an unclosed parenthesis is reported on the last row.
std::optional<Filtry::ParenthesisFault>
Filtry::checkParentheses(const std::vector<FiltrPodminka> &conditions)
{
    bool open = false;
    for (int row = 0; row < int(conditions.size()); ++row) {
        const FiltrPodminka &c = conditions[size_t(row)];
        if (c.zavorka1.trimmed() == u"("_s) {
            if (open)
                return ParenthesisFault{u"Chyba v závorkách - navíc levá závorka."_s, row};
            open = true;
        }
        if (c.zavorka2.trimmed() == u")"_s) {
            if (!open)
                return ParenthesisFault{u"Chyba v závorkách - navíc pravá závorka."_s, row};
            open = false;
        }
    }
    if (open)
        return ParenthesisFault{u"Chyba v závorkách - neuzavřená poslední závorka."_s,
                                int(conditions.size()) - 1};
    return std::nullopt;
}

bool Filtry::canSee(const SavedFilter &filter, std::int64_t user)
{
    return filter.typ == u"V"_s || filter.vlastnik == user;
}

// Being an administrator helps only with filters of type "V"; another user's "S" filter stays
// closed to them.
bool Filtry::canChange(const SavedFilter &filter, std::int64_t user, bool admin)
{
    return filter.vlastnik == user || (filter.typ == u"V"_s && admin);
}

bool Filtry::isAdmin(platform::Cursor &users, std::int64_t user)
{
    // Moves the users cursor to the user's record. A failed search and an unknown user both count
    // as not being an administrator.
    const auto found = users.locate(u"\"jm_cislo\" = ?"_s, {qint64(user)});
    return found && found.value() && users.row().logical(u"admin"_s);
}

Filtry::Filtry(platform::Cursor &filtry)
    : m_filtry(filtry)
{}

SavedFilter Filtry::read() const
{
    const platform::Record &r = m_filtry.row();
    // The texts lose their padding, but the packed conditions are passed on exactly as stored.
    return {r.integer(u"id"_s),
            r.integer(u"vlastnik"_s),
            r.text(u"tabulka"_s).trimmed(),
            r.text(u"typ"_s).trimmed(),
            r.text(u"nazev"_s).trimmed(),
            r.text(u"filtr"_s)};
}

std::vector<SavedFilter> Filtry::visible(const QString &table, std::int64_t user) const
{
    std::vector<SavedFilter> out;
    // Walks the whole table, so the cursor's former position is lost; call find again before
    // relying on the current record.
    for (bool more = m_filtry.first(); more; more = m_filtry.next()) {
        const SavedFilter filter = read();
        if (filter.tabulka.toUpper() == table.trimmed().toUpper() && canSee(filter, user))
            out.push_back(filter);
    }
    return out;
}

std::optional<SavedFilter> Filtry::find(std::int64_t id) const
{
    // On success the cursor stays on the found record, which save() relies on.
    if (id <= 0 || !m_filtry.goTo(id))
        return std::nullopt;
    return read();
}

static platform::Result<std::int64_t> insertFilter(platform::Cursor &filtry,
                                                   std::int64_t user,
                                                   const QString &table,
                                                   const QString &name,
                                                   const QString &conditions)
{
    platform::Record row = filtry.blank();
    row.setInteger(u"vlastnik"_s, user);
    row.setText(u"tabulka"_s, table.trimmed().toUpper());
    // New filters and copies both start as "S", so at first only their owner sees them, even when
    // the copied one was "V".
    row.setText(u"typ"_s, u"S"_s);
    row.setText(u"nazev"_s, name);
    row.setText(u"filtr"_s, conditions);
    return filtry.insert(row);
}

platform::Result<std::int64_t> Filtry::create(const QString &table, std::int64_t user)
{
    return insertFilter(m_filtry, user, table, u"Nový filtr"_s, {});
}

platform::Result<std::int64_t> Filtry::copy(std::int64_t id, std::int64_t user)
{
    const auto filter = find(id);
    // A filter the user may not see gives the same answer as a missing one.
    if (!filter || !canSee(*filter, user))
        return platform::makeError(platform::ErrorCode::NotFound, u"Filtr neexistuje."_s);
    return insertFilter(
        m_filtry, user, filter->tabulka, u"Kopie:"_s + filter->nazev, filter->filtr);
}

platform::Result<void> Filtry::remove(std::int64_t id, std::int64_t user)
{
    const auto filter = find(id);
    if (!filter)
        return platform::makeError(platform::ErrorCode::NotFound, u"Filtr neexistuje."_s);
    // Stricter than canChange: an administrator may edit another user's "V" filter but not delete
    // it.
    if (filter->vlastnik != user)
        return platform::makeError(platform::ErrorCode::Invalid, u"Nemůžete mazat cizí filtry !"_s);
    return m_filtry.remove(id);
}

platform::Result<void> Filtry::save(std::int64_t id,
                                    std::int64_t user,
                                    bool admin,
                                    const QString &nazev,
                                    const QString &typ,
                                    const std::vector<FiltrPodminka> &conditions)
{
    const auto filter = find(id);
    if (!filter)
        return platform::makeError(platform::ErrorCode::NotFound, u"Filtr neexistuje."_s);
    if (!canChange(*filter, user, admin))
        return platform::makeError(platform::ErrorCode::Invalid,
                                   u"Cizí filtr může změnit jen jeho vlastník nebo správce."_s);
    // The checks run before the record is touched, so a refused save leaves the stored filter as
    // it was.
    if (const auto fault = checkParentheses(conditions))
        return platform::makeError(platform::ErrorCode::Invalid, fault->text);
    if (typ != u"S"_s && typ != u"V"_s)
        return platform::makeError(platform::ErrorCode::Invalid, u"Neznámý druh filtru."_s);
    // This is the record find() stopped on, so nothing in between may move the cursor. Owner and
    // table are left alone; an administrator who turns another user's "V" filter into "S" can no
    // longer change it afterwards.
    platform::Record row = m_filtry.row();
    row.setText(u"nazev"_s, nazev.trimmed());
    row.setText(u"typ"_s, typ);
    row.setText(u"filtr"_s, lines(conditions));
    return m_filtry.update(row);
}

} // namespace vx
