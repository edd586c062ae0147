// HlAfm: the partner lookup of the partner block: the active partners that match a typed code,
// IČO, name line, street or town.
#include "hlafm.h"

#include <platform/cursor.h>
#include <platform/query.h>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Layout of the cursor AFM1. The order matters: fill() writes the four text fields by position,
// and positions 2 to 5 here must name the same columns as positions 2 to 5 of its SELECT. The IČO
// is read for matching only and has no field here.
const std::vector<platform::FieldDef> &afm1Fields()
{
    static const std::vector<platform::FieldDef> fields{{u"id"_s, 'I', 4, 0},
                                                        {u"kod"_s, 'N', 10, 0},
                                                        {u"nazev1"_s, 'C', 60, 0},
                                                        {u"nazev2"_s, 'C', 60, 0},
                                                        {u"ulice"_s, 'C', 40, 0},
                                                        {u"mesto"_s, 'C', 40, 0}};
    return fields;
}

// One tag for each column shown. The tag names are those the constructor gives its grid columns,
// and "kod" is also the opening order it passes to offer(), so a renamed tag must change there
// too.
const std::vector<platform::TagDef> &afm1Tags()
{
    static const std::vector<platform::TagDef> tags{HlLookup::tag(u"kod"_s, u"kod"_s),
                                                    HlLookup::tag(u"nazev1"_s, u"nazev1"_s),
                                                    HlLookup::tag(u"nazev2"_s, u"nazev2"_s),
                                                    HlLookup::tag(u"ulice"_s, u"ulice"_s),
                                                    HlLookup::tag(u"mesto"_s, u"mesto"_s)};
    return tags;
}

// The column of the lookup query holding the searched text field.
int textColumn(const QString &field)
{
    if (field == u"NAZEV1"_s)
        return 2;
    if (field == u"NAZEV2"_s)
        return 3;
    if (field == u"ULICE"_s)
        return 4;
    // "MESTO" has no test of its own: it and every name not listed above end here.
    return 5;
}

} // namespace

HlAfm::HlAfm(platform::DataSession &session,
             const QString &field,
             const QString &value,
             QWidget *parent)
    : HlLookup(session, u"hl_afm"_s, u"Výběr z adresáře"_s, u"Výběr aktuální položky"_s, parent)
{
    // setWindowFlags() replaces the whole set, including the stay-on-top flag the base constructor
    // added, so that flag is listed again.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    std::vector<ListGrid::Column> columns{
        column(u"kod"_s, u"Kód"_s, 75, u"kod"_s, 'N'),
        column(u"nazev1"_s, u"Název1"_s, 200, u"nazev1"_s),
        column(u"nazev2"_s, u"Název 2"_s, 150, u"nazev2"_s),
        column(u"ulice"_s, u"Ulice a č.p."_s, 150, u"ulice"_s),
        column(u"mesto"_s, u"Město"_s, 120, u"mesto"_s)};
    const QString typedValue = typed(value);
    // offer() runs the filling function before it returns, which is why the lambda may capture the
    // constructor's locals by reference.
    offer(
        u"AFM1"_s,
        afm1Fields(),
        afm1Tags(),
        [&](platform::Cursor &cursor) { fill(cursor, field.toUpper(), typedValue); },
        u"kod"_s,
        std::move(columns));
}

// A prefix comparison in both directions: stored "12345678" and typed "1234" are compared over 4
// characters and agree. If either side is empty the length is 0 and they agree.
bool HlAfm::icoAgrees(const QString &ico, const QString &typedIco)
{
    const QString stored = ico.trimmed();
    const QString typedText = typedIco.trimmed();
    const qsizetype length = std::min(stored.size(), typedText.size());
    return stored.left(length) == typedText.left(length);
}

void HlAfm::showEvent(QShowEvent *event)
{
    HlLookup::showEvent(event);
    // A window can be shown more than once. Without the flag, a size the user had enlarged it to
    // would become the new minimum.
    if (!m_sized) {
        m_sized = true;
        setMinimumSize(size()); // never smaller than it opened
    }
}

void HlAfm::fill(platform::Cursor &cursor, const QString &field, const QString &value)
{
    // Typed text is matched here, never in SQL: it is data, with Czech capitals.
    platform::Query query = session().query(
        u"SELECT id, kod, nazev1, nazev2, ulice, mesto, ico FROM AFM WHERE coalesce(vyrazeno, 0) = 0"_s);
    // The cursor stays empty, so offer() ends with no rows and the result 0.
    if (!query.exec().ok())
        return;
    // toLongLong() gives 0 for text that is no number; without this flag "abc" would match a
    // partner whose kod is 0. Typed "007" finds kod 7.
    bool number = false;
    const qint64 kod = value.toLongLong(&number);
    // One record serves all rows. Each field is set again before every insert, so nothing carries
    // over from the row before.
    platform::Record row = cursor.blank();
    for (auto next = query.next(); next.ok() && next.value(); next = query.next()) {
        bool match = false;
        if (field == u"KOD"_s)
            match = number && query.value(1).toLongLong() == kod;
        else if (field == u"ICO"_s)
            match = icoAgrees(query.value(6).toString(), value);
        else
            match = typed(query.value(textColumn(field)).toString()).contains(value);
        if (!match)
            continue;
        row.setInteger(u"id"_s, query.value(0).toLongLong());
        row.setInteger(u"kod"_s, query.value(1).toLongLong());
        for (int column = 2; column <= 5; ++column)
            row.setText(column, query.value(column).toString());
        (void)cursor.insert(row);
    }
}

} // namespace shell
