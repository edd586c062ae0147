/*
 * Turns a stock document into input for a report layout. One step resolves the ids in the header
 * into readable texts and leaves them in the document's print properties. The next hands the
 * report the document, the company and settings tables and the filtered line cursor. The texts
 * must be filled first, because the report reads them through the document object. The cursor
 * belongs to the session and is shared with the screen, so its filter and position are changed
 * only for the duration of the print.
 */
#include "doklad_tisk.h"

#include "afm.h"
#include "doklad.h"
#include "dokladreportobject.h"
#include "pohyb.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/reportcursorobject.h>
#include <platform/reportcursorsource.h>
#include <platform/reportmapobject.h>
#include <platform/tabledef.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/printing/fm_tiskw.h>
#include <vx_class/tables/userstable.h>

using namespace Qt::StringLiterals;

namespace model {

namespace {

/// The first `columns` columns of the row `sql` finds for `id`, nullopt when there is none (or
/// the table is not open in the session).
std::optional<QStringList>
lookup(platform::DataSession &session, const QString &sql, qint64 id, int columns = 1)
{
    // An invalid query, a failed execution, a failed fetch and an empty result all end as nullopt,
    // so callers need a single fallback text for each lookup.
    platform::Query query = session.query(sql);
    if (!query.isValid() || !query.exec({QVariant(id)}))
        return std::nullopt;
    const auto row = query.next();
    if (!row || !row.value())
        return std::nullopt;
    QStringList values;
    for (int i = 0; i < columns; ++i)
        values.append(query.value(i).toString());
    return values;
}

// Drops only trailing spaces, so leading ones stay: " AB  " becomes " AB", and a text of nothing
// but spaces becomes empty.
QString trimmedRight(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

QString tiskLayout(const Doklad &doklad)
{
    // Any direction other than 2 prints as a receipt, including a header whose direction is still
    // 0.
    return doklad.smer() == 2 ? u"RVYDEJ"_s : u"RPRIJ"_s;
}

void vyplnTisk(Doklad &doklad)
{
    platform::DataSession &session = doklad.session();
    const platform::Record &h = doklad.header();
    DokladPrint &p = doklad.print;
    const int kind = doklad.druh();

    const auto mena
        = lookup(session, u"SELECT mena FROM MENY WHERE id = ?"_s, h.integer(u"id_meny"_s));
    p.mena = mena ? trimmedRight(mena->first()) : u"???"_s;
    const auto ask
        = lookup(session, u"SELECT nazev FROM ASK WHERE id = ?"_s, h.integer(u"id_ask"_s));
    p.ask_nazev = ask ? trimmedRight(ask->first()) : u"??? neznámý sklad"_s;
    const qint64 job = h.integer(u"id_zakaz"_s);
    if (job == 0) {
        p.zak_nazev.clear();
    } else {
        // Spaces are removed from the whole short code but only from the end of the name: "A 12 "
        // and "Hala B  " give "A12 Hala B".
        const auto zak
            = lookup(session, u"SELECT zkratka, nazev FROM UZAKAZ WHERE id = ?"_s, job, 2);
        p.zak_nazev = zak ? QString(zak->at(0)).remove(u' ') + u' ' + trimmedRight(zak->at(1))
                          : u"??? neznámá zakázka"_s;
    }
    p.t_nazev = Pohyb::vratNazev(kind);
    const auto series
        = lookup(session, u"SELECT prefix FROM CRADY WHERE id = ?"_s, h.integer(u"id_crady"_s));
    // The prefix is the one looked-up text kept untrimmed; without a series it is two spaces.
    p.cr_prefix = series ? series->first() : u"  "_s;
    const auto user = vx::UsersTable::contact(session, h.integer(u"uzivzal"_s));
    p.uziv_jm = user ? trimmedRight(user->name) : u" "_s;
    p.uziv_tel = user ? trimmedRight(user->phone) : u" "_s;
    p.uziv_email = user ? trimmedRight(user->email) : u" "_s;

    const bool transfer = Pohyb::isTransfer(kind);
    const bool partner = Pohyb::hasPartner(kind);
    p.askp_nazev.clear();
    if (transfer) {
        const auto other
            = lookup(session, u"SELECT nazev FROM ASK WHERE id = ?"_s, h.integer(u"id_askp"_s));
        p.askp_nazev = other ? trimmedRight(other->first()) : u"??? neznámý sklad"_s;
    }
    p.str_nazev.clear();
    if (!transfer && !partner) {
        const auto centre
            = lookup(session, u"SELECT nazev FROM STR WHERE id = ?"_s, h.integer(u"id_str"_s));
        p.str_nazev = centre ? trimmedRight(centre->first()) : QString();
    }
    p.rnazev0.clear();
    p.rnazev1.clear();
    p.rnazev3.clear();
    p.rnazev4.clear();
    if (partner) {
        Afm *afm = doklad.afm();
        if (afm) {
            afm->nacti(h.integer(u"id_afm"_s));
            const platform::Record &a = afm->properties();
            p.rnazev0 = QString::number(a.integer(u"kod"_s));
            p.rnazev1 = trimmedRight(a.text(u"nazev1"_s));
            p.rnazev2 = trimmedRight(a.text(u"nazev2"_s));
            p.rnazev3 = trimmedRight(a.text(u"ulice"_s));
            p.rnazev4
                = QString(a.text(u"psc"_s)).remove(u' ') + u' ' + trimmedRight(a.text(u"mesto"_s));
        } else {
            p.rnazev0 = u"0"_s;
            p.rnazev2.clear();
        }
    } else {
        // rnazev2 is not cleared with its neighbours above because each branch sets it. Without a
        // partner it carries the other warehouse of a transfer, or else the centre's name.
        p.rnazev2 = transfer ? p.askp_nazev : p.str_nazev;
    }
}

void tisk(Doklad &doklad, const DokladPrinter &printer, QWidget *parent)
{
    vyplnTisk(doklad);
    platform::Cursor *lines = doklad.lines();
    if (!lines)
        return;
    // Remembered before the filter and the report move the cursor, so that the user's line can be
    // found again afterwards.
    const std::int64_t standing = lines->recno();
    const DokladReportObject in(doklad);
    platform::ReportData data;
    data.setObject(u"in"_s, &in);
    // Declared at function level because data keeps only their addresses: they must outlive the
    // branches that fill them and still exist when the printer runs. They stay empty when the
    // table is not open.
    std::optional<platform::ReportCursorObject> firma;
    std::optional<platform::ReportCursorObject> nast;
    platform::ReportMapObject noFirma;
    if (const platform::Cursor *c = doklad.session().cursor(u"FIRMA"_s)) {
        firma.emplace(*c);
        data.setObject(u"FIRMA"_s, &*firma);
    } else if (const platform::TableDef *def = platform::findTable(u"FIRMA"_s)) {
        // The layouts name the company's fields; without the table they print blank.
        for (const platform::FieldDef &field : def->fields)
            noFirma.setText(field.name, QString());
        data.setObject(u"FIRMA"_s, &noFirma);
    }
    platform::ReportMapObject noNast;
    if (const platform::Cursor *c = doklad.session().cursor(u"NAST"_s)) {
        nast.emplace(*c);
        data.setObject(u"NAST"_s, &*nast);
    } else {
        // The layouts print amounts with the stock value places; two when no settings are open.
        noNast.set(u"pocdes_nak"_s, platform::ReportValue::number(2));
        data.setObject(u"NAST"_s, &noNast);
    }
    if (auto filtered = lines->setFilter(u"mnozst <> 0"_s); !filtered)
        return;
    {
        // Built after the filter is set, so the report gets only the filtered lines. The inner
        // block ends its life before the filter is lifted, and data.rows must not be used beyond
        // it.
        const platform::ReportCursorSource rows(*lines);
        data.rows = &rows;
        const QString layout = tiskLayout(doklad);
        if (printer)
            printer(layout, data);
        else
            vx::vx().tiskw(layout, data, {}, parent);
    }
    (void)lines->setFilter(QString());
    // A record number of 0 names no line to return to, so the cursor goes to the first one.
    if (standing != 0)
        lines->goTo(standing);
    else
        lines->first();
}

void Doklad::tisk(const DokladPrinter &printer, QWidget *parent)
{
    // The namespace is needed: plain tisk here would find this member function and not the free
    // one.
    model::tisk(*this, printer, parent);
}

} // namespace model
