/*
 * Keeps saved views as rows of one table and checks who may act on a row before it is copied,
 * deleted or changed. All access goes through a single cursor that the caller lends and that must
 * outlive the object: find() moves it, and save() then works on the row it was left on. Rights are
 * judged by the rules of saved filters from the view's head(), except that deletion compares the
 * owner directly. The field lists travel as CR-ended text, written by lines() and read back by
 * paths().
 */
#include "pohledy.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/record.h>
#include <platform/tabledef.h>

using namespace Qt::StringLiterals;

namespace vx {

const platform::TableDef &Pohledy::table()
{
    // Built once, on the first call, so the returned reference and the address taken in
    // prepareTables() stay valid until the program ends. The field names must match those used in
    // read(), insert() and save().
    static const platform::TableDef def{u"POHLEDY"_s,
                                        {{u"id"_s, 'I', 4, 0},
                                         {u"vlastnik"_s, 'N', 5, 0},
                                         {u"tabulka"_s, 'C', 30, 0},
                                         {u"typ"_s, 'C', 1, 0},
                                         {u"nazev"_s, 'C', 60, 0},
                                         {u"vyber"_s, 'M', 4, 0},
                                         {u"tridit"_s, 'M', 4, 0},
                                         {u"suma"_s, 'M', 4, 0}},
                                        {{u"ID"_s, {u"id"_s}, true, {}}},
                                        true,
                                        true,
                                        u"Uložené pohledy"_s};
    return def;
}

void Pohledy::prepareTables(platform::DataSession &session)
{
    for (const platform::TableDef *def : {&Filtry::table(), &table()}) {
        // Registered even when the table already exists, because an existing table is opened by
        // this definition too.
        platform::SchemaRegistry::add(def);
        // A failure shows when the table is opened, with the engine's message.
        if (!session.tableExists(def->name))
            (void)session.createTable(*def);
    }
}

// Two paths "A.x" and "B.y" give "A.x\rB.y\r"; an empty list gives an empty text.
QString Pohledy::lines(const QStringList &paths)
{
    QString out;
    for (const QString &path : paths)
        out += path.trimmed() + u'\r';
    return out;
}

QStringList Pohledy::paths(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(u'\r')) {
        // Splitting leaves an empty piece after the last CR, which the length test drops. Trimming
        // also removes a line feed, so "A.x\r\nB.y\r" still reads as "A.x" and "B.y".
        const QString path = line.trimmed();
        if (path.size() > 1)
            out << path;
    }
    return out;
}

Pohledy::Pohledy(platform::Cursor &pohledy)
    : m_pohledy(pohledy)
{}

// The cursor must already stand on a row. The values follow the member order of SavedView, since
// they fill it by position. The short text fields are trimmed so that padding does not count in
// comparisons; the three memo texts are passed on as stored.
SavedView Pohledy::read() const
{
    const platform::Record &r = m_pohledy.row();
    return {r.integer(u"id"_s),
            r.integer(u"vlastnik"_s),
            r.text(u"tabulka"_s).trimmed(),
            r.text(u"typ"_s).trimmed(),
            r.text(u"nazev"_s).trimmed(),
            r.text(u"vyber"_s),
            r.text(u"tridit"_s),
            r.text(u"suma"_s)};
}

// Walks the whole table with the shared cursor, so whatever row it stood on before is lost; the
// result keeps the cursor's order.
std::vector<SavedView> Pohledy::visible(const QString &table, std::int64_t user) const
{
    std::vector<SavedView> out;
    for (bool more = m_pohledy.first(); more; more = m_pohledy.next()) {
        const SavedView view = read();
        const bool ofTable
            = table.trimmed().isEmpty() || view.tabulka.toUpper() == table.trimmed().toUpper();
        if (ofTable && Filtry::canSee(view.head(), user))
            out.push_back(view);
    }
    return out;
}

std::optional<SavedView> Pohledy::find(std::int64_t id) const
{
    // An id of zero or less is refused without moving the cursor. After a hit the cursor stays on
    // the found row.
    if (id <= 0 || !m_pohledy.goTo(id))
        return std::nullopt;
    return read();
}

// The view's own id and kind are ignored: the new id comes from the cursor, and "S" is written
// whatever view.typ holds, so a copy of a public view starts private.
platform::Result<std::int64_t> Pohledy::insert(const SavedView &view)
{
    platform::Record row = m_pohledy.blank();
    row.setInteger(u"vlastnik"_s, view.vlastnik);
    row.setText(u"tabulka"_s, view.tabulka.trimmed().toUpper());
    row.setText(u"typ"_s, u"S"_s);
    row.setText(u"nazev"_s, view.nazev);
    row.setText(u"vyber"_s, view.vyber);
    row.setText(u"tridit"_s, view.tridit);
    row.setText(u"suma"_s, view.suma);
    return m_pohledy.insert(row);
}

platform::Result<std::int64_t> Pohledy::create(const QString &table, std::int64_t user)
{
    SavedView view;
    view.vlastnik = user;
    view.tabulka = table;
    view.nazev = u"Nový pohled"_s;
    return insert(view);
}

platform::Result<std::int64_t> Pohledy::copy(std::int64_t id, std::int64_t user)
{
    auto view = find(id);
    // A view the user may not see gets the same answer as one that does not exist.
    if (!view || !Filtry::canSee(view->head(), user))
        return platform::makeError(platform::ErrorCode::NotFound, u"Pohled neexistuje."_s);
    view->vlastnik = user;
    // The prefix is added on each copy: copying "Kopie:X" gives "Kopie:Kopie:X".
    view->nazev = u"Kopie:"_s + view->nazev;
    return insert(*view);
}

platform::Result<void> Pohledy::remove(std::int64_t id, std::int64_t user)
{
    const auto view = find(id);
    if (!view)
        return platform::makeError(platform::ErrorCode::NotFound, u"Pohled neexistuje."_s);
    // Stricter than save(): there is no admin flag here, so nobody but the owner can delete a
    // view.
    if (view->vlastnik != user)
        return platform::makeError(platform::ErrorCode::Invalid, u"Nemůžete mazat cizí výběry !"_s);
    return m_pohledy.remove(id);
}

platform::Result<void> Pohledy::save(std::int64_t id,
                                     std::int64_t user,
                                     bool admin,
                                     const QString &nazev,
                                     const QString &typ,
                                     const QStringList &vyber,
                                     const QStringList &tridit)
{
    const auto view = find(id);
    if (!view)
        return platform::makeError(platform::ErrorCode::NotFound, u"Pohled neexistuje."_s);
    if (!Filtry::canChange(view->head(), user, admin))
        return platform::makeError(platform::ErrorCode::Invalid,
                                   u"Cizí pohled může změnit jen jeho vlastník nebo správce."_s);
    if (typ != u"S"_s && typ != u"V"_s)
        return platform::makeError(platform::ErrorCode::Invalid, u"Neznámý druh pohledu."_s);
    // Paths are compared exactly, including case and blanks, so both lists must spell a field the
    // same way.
    for (const QString &path : tridit)
        if (!vyber.contains(path))
            return platform::makeError(platform::ErrorCode::Invalid,
                                       u"Nelze vyřadit třídící znak"_s);
    // Starts from the row that find() left the cursor on, so the fields not set below (owner,
    // table, suma) keep their values. Nothing between find() and this line may move the cursor.
    platform::Record row = m_pohledy.row();
    row.setText(u"nazev"_s, nazev.trimmed());
    row.setText(u"typ"_s, typ);
    row.setText(u"vyber"_s, lines(vyber));
    row.setText(u"tridit"_s, lines(tridit));
    return m_pohledy.update(row);
}

} // namespace vx
