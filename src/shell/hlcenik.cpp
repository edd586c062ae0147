// HlCenik: the item lookup of the item block: the price-list items that match a typed code,
// name or supplement, with their stock price and free quantity in a warehouse.
#include "hlcenik.h"

#include "nastformats.h"

#include <model/stav.h>
#include <model/stockrules.h>
#include <platform/cursor.h>
#include <platform/inputmask.h>
#include <platform/query.h>

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using platform::Currency;

namespace shell {

namespace {

// The three 'Y' fields hold amounts with four decimal places. klic is not shown in the grid; it is
// carried only so that the tag "kod" can sort by it.
const std::vector<platform::FieldDef> &cenik1Fields()
{
    static const std::vector<platform::FieldDef> fields{
        {u"id"_s, 'I', 4, 0},      {u"kod"_s, 'C', 8, 0},     {u"nazev"_s, 'C', 40, 0},
        {u"nazev2"_s, 'C', 60, 0}, {u"eu"_s, 'Y', 8, 4},      {u"sk_cena"_s, 'Y', 8, 4},
        {u"volne"_s, 'Y', 8, 4},   {u"jm"_s, 'C', 4, 0},      {u"klic"_s, 'C', 16, 0}};
    return fields;
}

// The tag "kod" is built on klic, not on the column kod, so opening the list in the order "kod"
// sorts it by klic.
const std::vector<platform::TagDef> &cenik1Tags()
{
    static const std::vector<platform::TagDef> tags{HlLookup::tag(u"nazev2"_s, u"nazev2"_s),
                                                    HlLookup::tag(u"nazev"_s, u"nazev"_s),
                                                    HlLookup::tag(u"kod"_s, u"klic"_s)};
    return tags;
}

// Expects `value` already passed through typed(). A code must begin with it, compared as stored:
// "AB1" finds "AB12" but not "XAB1". Names and supplements may contain it anywhere and are
// capitalised first. An empty value matches every item.
bool matches(const QString &field, const QString &value, const QString &kod, const QString &text)
{
    if (field == u"KOD"_s)
        return kod.left(value.size()) == value;
    return HlLookup::typed(text).contains(value);
}

// Returns a cell formatter that the grid keeps after this function has ended, so it holds the
// field name and the parsed mask by value. The amount is passed as whole units of a
// ten-thousandth: 12.5 is 125000.
std::function<QString(const platform::Record &)> numberText(const QString &field,
                                                            const QString &mask)
{
    const platform::InputMask format(mask, platform::InputMask::Kind::Number);
    return [field, format](const platform::Record &row) {
        return format.formatNumber(row.currency(field).units(), 4);
    };
}

} // namespace

HlCenik::HlCenik(platform::DataSession &session,
                 const QString &field,
                 const QString &value,
                 int smer,
                 qint64 id_ask,
                 QWidget *parent)
    : HlLookup(session,
               u"hl_cenik"_s,
               u"Vyhledání položky v ceníku"_s,
               u"Výběr aktuální položky do dokladu"_s,
               parent)
    , smer(smer)
    , id_ask(id_ask)
{
    // heading() reads smer and id_ask, which the initialiser list has set by now. The base
    // constructor has already put the grid into the body, so the label is inserted at index 0 to
    // stand above it.
    m_sklad = new QLabel(heading(), this);
    m_sklad->setObjectName(u"sklad"_s);
    body()->insertWidget(0, m_sklad);

    const NastFormats formats = NastFormats::read(session);
    const bool digits = formats.ckod_num;
    std::vector<ListGrid::Column> columns{
        column(u"kod"_s, u"Kód položky"_s, 75, u"kod"_s),
        column(u"nazev"_s, u"Název položky"_s, 200, u"nazev"_s),
        column(u"nazev2"_s, u"Doplněk názvu položky"_s, 150, u"nazev2"_s),
        column(u"eu"_s, u"Cena EU"_s, 80, {}, 'N'),
        column(u"sk_cena"_s, u"Skl.cena (nákup)"_s, 80, {}, 'N'),
        column(u"volne"_s, u"Volné"_s, 80, {}, 'N'),
        column(u"jm"_s, u"JM"_s, 40)};
    // Numeric codes are aligned right, and padding spaces would push the digits away from the
    // edge, so they are trimmed. Other codes are shown as stored.
    columns[0].text = [digits](const platform::Record &row) {
        return digits ? row.text(u"kod"_s).trimmed() : row.text(u"kod"_s);
    };
    columns[0].alignment = (digits ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    // These indexes follow the order of the list above; a column added or moved there must be
    // followed here.
    columns[3].text = numberText(u"eu"_s, formats.euMask());
    columns[4].text = numberText(u"sk_cena"_s, u"999 999.999"_s);
    columns[5].text = numberText(u"volne"_s, u"999 999.99"_s);
    const QString typedValue = typed(value);
    offer(
        u"CENIK1"_s,
        cenik1Fields(),
        cenik1Tags(),
        [&](platform::Cursor &cursor) { fill(cursor, field.toUpper(), typedValue); },
        u"kod"_s,
        std::move(columns));
}

// Chooses the label by what fill() will offer: a receipt, an issue without a warehouse, or an
// issue from one. A warehouse found in ASK gives its name and id, as in "name/3"; one not found
// gives its id padded to five places.
QString HlCenik::heading() const
{
    if (smer == 1)
        return u"Skladové položky v ceníku"_s;
    if (id_ask == 0)
        return u"Položky v ceníku"_s;
    if (const auto row = firstRow(session(), u"SELECT nazev FROM ASK WHERE id = ?"_s, {id_ask}))
        return row->at(0).toString().trimmed() + u'/' + QString::number(id_ask);
    return u"ID skladu: "_s + QString::number(id_ask).rightJustified(5, u' ');
}

// Reads the candidates, drops those that are discarded or do not match, and works out price and
// free quantity for the rest. An issue from a warehouse offers only items with a STAV row there. A
// receipt offers the whole price list without the nesklad items. An issue without a warehouse
// offers the whole list with a free quantity of zero.
void HlCenik::fill(platform::Cursor &cursor, const QString &field, const QString &value)
{
    const bool inWarehouse = smer == 2 && id_ask != 0;
    // Typed text is matched here, never in SQL: it is data, with Czech capitals.
    platform::Query query = session().query(
        inWarehouse ? u"SELECT c.id, c.kod, c.nazev, c.nazev2, c.eu, c.nakup, c.jm, c.klic, "
                      u"c.vyrazeno, c.nesklad, s.mnozst, s.castka FROM CENIK c "
                      u"JOIN STAV s ON s.id_cenik = c.id WHERE s.id_ask = ?"_s
                    : u"SELECT id, kod, nazev, nazev2, eu, nakup, jm, klic, vyrazeno, nesklad "
                      u"FROM CENIK"_s);
    if (!(inWarehouse ? query.exec({id_ask}) : query.exec()).ok())
        return;
    // For "KOD" this falls to nazev, which does no harm because matches() then looks at the code
    // alone.
    const QString searched = field == u"NAZEV2"_s ? u"nazev2"_s : u"nazev"_s;
    model::Stav stav(session());
    platform::Record row = cursor.blank();
    for (auto next = query.next(); next.ok() && next.value(); next = query.next()) {
        const QString kod = query.value(1).toString();
        const QString text = query.value(searched == u"nazev"_s ? 2 : 3).toString();
        if (query.value(8).toLongLong() != 0 || !matches(field, value, kod, text))
            continue;
        const bool nesklad = query.value(9).toLongLong() != 0;
        if (smer == 1 && nesklad)
            continue;
        const qint64 id = query.value(0).toLongLong();
        const Currency nakup = Currency::fromUnits(query.value(5).toLongLong());
        // The purchase price stands unless the warehouse has a quantity to average over.
        Currency skCena = nakup;
        Currency volne;
        if (inWarehouse) {
            volne = Currency::fromUnits(query.value(10).toLongLong());
            // An average needs a quantity other than zero; an item at zero stays in the list with
            // its purchase price.
            if (!volne.isZero())
                skCena = model::StockRules::averagePrice(
                    Currency::fromUnits(query.value(11).toLongLong()), volne);
        } else if (smer == 1) {
            // One read of the stock for each item. It comes after the filters, so items that are
            // not offered cost nothing.
            stav.nacti(id_ask, id);
            volne = stav.volne;
        }
        row.setInteger(u"id"_s, id);
        row.setText(u"kod"_s, kod);
        row.setText(u"nazev"_s, query.value(2).toString());
        row.setText(u"nazev2"_s, query.value(3).toString());
        row.setCurrency(u"eu"_s, Currency::fromUnits(query.value(4).toLongLong()));
        row.setCurrency(u"sk_cena"_s, skCena);
        row.setCurrency(u"volne"_s, volne);
        row.setText(u"jm"_s, query.value(6).toString());
        row.setText(u"klic"_s, query.value(7).toString());
        (void)cursor.insert(row);
    }
}

} // namespace shell
