/*
 * Fills the database with a small chain of stock documents and turns built reports into text that
 * tests can compare. SetUp() writes the catalogs, then the documents with addDoc() and
 * addItemLine(), and the balances with addStock(). Nothing here computes balances from documents,
 * so the two must be kept in step by hand. A test then takes a request from request(), changes
 * what it needs and passes it to rows(), which builds it into RESULT, sorts the cursor and hands
 * it to cursorRows() for formatting.
 */
#include "reportfixture.h"

#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/query.h>
#include <reports/reportbuilder.h>
#include <reports/reportscreens.h>

using namespace Qt::StringLiterals;

namespace reportstest {

// The boxes are filled but the switches stay as ReportRequest has them, so a test that wants a
// condition must turn it on itself.
reports::ReportRequest request(const QString &code)
{
    reports::ReportRequest r;
    r.code = code;
    r.obd1 = 201010;
    r.obd2 = 201012;
    r.obdk1 = 201012;
    r.dat1 = r.dat2 = r.datk1 = platform::Date::fromYmd(2010, 12, 31);
    return r;
}

void ReportFixture::SetUp()
{
    // A fatal failure in the base SetUp() ends only that function; this wrapper ends this one too,
    // before it writes to a database that isn't ready.
    ASSERT_NO_FATAL_FAILURE(StockFixture::SetUp());
    reports::registerReportScreens(*m_registry);
    // Makes 2010/12 the open period; the STAV_O rows below exist for 201011 and 201012 to match
    // it.
    exec(u"UPDATE NAST SET obdobi = 201012"_s);
    exec(u"UPDATE FIRMA SET nazev1 = 'Kovo Brno'"_s);
    exec(u"INSERT INTO ASK (id, zkratka, nazev) VALUES (1, 'HL', 'Hlavní sklad'), "
         "(2, 'PRO', 'Prodejna')"_s);
    exec(u"INSERT INTO CENIK_U (id, zkratka, nazev, ucet) VALUES (1, 'MAT', 'Materiál', 112100), "
         "(2, 'ZBO', 'Zboží', 132100)"_s);
    exec(u"INSERT INTO CENIK (id, kod, klic, nazev, nazev2, jm, id_ucto, nesklad) VALUES "
         "(1, '0001', '0001', 'Šroub', 'M6', 'ks', 1, 0), "
         "(2, '0002', '0002', 'Matice', '', 'ks', 1, 0), "
         "(3, '0003', '0003', 'Hřebík', '', 'kg', 2, 0), "
         "(4, '0009', '0009', 'Doprava', '', 'km', 2, 1)"_s);
    exec(u"INSERT INTO STR (id, zkratka, nazev) VALUES (4, 'DIL', 'Dílna')"_s);
    exec(u"INSERT INTO UZAKAZ (id, zkratka, nazev) VALUES (7, 'Z7', 'Oprava')"_s);
    exec(u"INSERT INTO AFM (id, kod, nazev1) VALUES (5, 5, 'Železářství Novák')"_s);

    // The header's value is typed in, not summed, and has to equal its lines: 2500 + 1000 = 3500.
    const qint64 d1 = addDoc(1, 1, 1001, u"2010-10-05"_s, 3500);
    exec(u"UPDATE POHYB SET id_afm = 5 WHERE id = ?"_s, {d1});
    addItemLine(d1, 1, 10, 2500);
    addItemLine(d1, 2, 20, 1000);
    const qint64 d2 = addDoc(13, 1, 2001, u"2010-10-20"_s, 10500);
    exec(u"UPDATE POHYB SET id_str = 4, id_zakaz = 7 WHERE id = ?"_s, {d2});
    addItemLine(d2, 1, 2, 500);
    addItemLine(d2, 4, 1, 10000);
    // Stored under the period it opens: 10 - 2 = 8 pieces for 25.00 - 5.00 = 20.00. Doprava of D2
    // is a non-stock item and gets no balance.
    addStock(201011, 1, 1, 8, 2000);
    addStock(201011, 1, 2, 20, 1000);
    // A transfer is two documents with the same date, line and value, each naming the other's
    // warehouse in the last argument.
    const qint64 d3 = addDoc(12, 1, 2002, u"2010-11-02"_s, 1000, 2);
    addItemLine(d3, 1, 4, 1000);
    const qint64 d4 = addDoc(2, 2, 1002, u"2010-11-02"_s, 1000, 1);
    addItemLine(d4, 1, 4, 1000);
    const qint64 d5 = addDoc(11, 2, 2003, u"2010-11-15"_s, 250);
    exec(u"UPDATE POHYB SET id_afm = 5 WHERE id = ?"_s, {d5});
    addItemLine(d5, 1, 1, 250);
    // After the transfer and the sale warehouse 1 keeps 8 - 4 = 4 and warehouse 2 has 4 - 1 = 3
    // for 10.00 - 2.50 = 7.50.
    addStock(201012, 1, 1, 4, 1000);
    addStock(201012, 1, 2, 20, 1000);
    addStock(201012, 2, 1, 3, 750);
    const qint64 d6 = addDoc(3, 2, 1003, u"2010-12-03"_s, 1500);
    addItemLine(d6, 3, 5, 1500);
    const qint64 d7 = addDoc(13, 1, 2004, u"2010-12-10"_s, 250);
    exec(u"UPDATE POHYB SET id_str = 4 WHERE id = ?"_s, {d7});
    addItemLine(d7, 2, 5, 250);
    // The present state adds D6 and takes off D7, so Matice falls from 20 to 15. A change to any
    // document above must be carried into these rows.
    addStock(0, 1, 1, 4, 1000);
    addStock(0, 1, 2, 15, 750);
    addStock(0, 2, 1, 3, 750);
    addStock(0, 2, 3, 5, 1500);
}

qint64 ReportFixture::addDoc(
    int druh, qint64 idAsk, qint64 cislo, const QString &datum, qint64 castka, qint64 idAskp)
{
    // Cuts year and month out of the text, so `datum` must be yyyy-MM-dd: "2010-10-05" gives 2010
    // * 100 + 10 = 201010.
    const int obdobi = datum.left(4).toInt() * 100 + datum.mid(5, 2).toInt();
    exec(u"INSERT INTO POHYB (druh, id_ask, cislo, datum, obdobi, smer, id_askp, castka) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {druh, idAsk, cislo, datum, obdobi, druh < 10 ? 1 : 2, idAskp, castka * 100});
    return lastId(u"POHYB"_s);
}

void ReportFixture::addItemLine(qint64 idPohyb, qint64 idCenik, qint64 mnozst, qint64 castka)
{
    // Quantity and value end in the same scale by different factors, as one comes whole and the
    // other in hundredths: 10 pieces for 2500 are stored as 100000 and 250000.
    exec(u"INSERT INTO POHYBP (id_pohyb, id_cenik, mnozst, castka) VALUES (?, ?, ?, ?)"_s,
         {idPohyb, idCenik, mnozst * 10000, castka * 100});
}

void ReportFixture::addStock(int obdobi, qint64 idAsk, qint64 idCenik, qint64 mnozst, qint64 castka)
{
    if (obdobi == 0)
        exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (?, ?, ?, ?)"_s,
             {idAsk, idCenik, mnozst * 10000, castka * 100});
    else
        exec(u"INSERT INTO STAV_O (obdobi, id_ask, id_cenik, mnozst, castka) "
             "VALUES (?, ?, ?, ?, ?)"_s,
             {obdobi, idAsk, idCenik, mnozst * 10000, castka * 100});
}

QStringList ReportFixture::cursorRows(platform::Cursor &cursor)
{
    QStringList out;
    const platform::FieldList &fields = cursor.fields();
    for (bool more = cursor.first(); more; more = cursor.next()) {
        QStringList cells;
        const platform::Record &row = cursor.row();
        for (int i = 0; i < int(fields->size()); ++i) {
            const platform::FieldDef &f = (*fields)[std::size_t(i)];
            // Amounts and numbers with decimals get two places; whole numbers such as ids fall
            // through to plain text.
            if (f.type == 'Y' || (f.type == 'N' && f.dec > 0))
                cells << row.currency(i).toText(2, false);
            else if (f.type == 'D')
                cells << row.date(i).toText();
            else
                cells << row.text(i).trimmed();
        }
        out << cells.join(u'|');
    }
    return out;
}

// `sort` counts from 1 and must not exceed the number of sorts the report offers, as the index
// isn't checked. The build date is fixed at 20.12.2010 so that results don't depend on the day of
// the run.
QStringList ReportFixture::rows(const reports::ReportRequest &request, int sort, bool descending)
{
    auto built = reports::ReportBuilder::build(
        *m_admin, request, u"RESULT"_s, platform::Date::fromYmd(2010, 12, 20));
    // EXPECT with a return stands in for ASSERT, which can't be used in a function that returns a
    // value. The recorded failure also keeps the empty list from passing where a test expects no
    // rows.
    EXPECT_TRUE(built.ok()) << built.error().text.toStdString();
    if (!built.ok())
        return {};
    platform::Cursor *cursor = m_admin->cursor(u"RESULT"_s);
    EXPECT_NE(cursor, nullptr);
    if (!cursor)
        return {};
    EXPECT_TRUE(cursor
                    ->setOrderColumns(built.value().trideni[std::size_t(sort - 1)].fields,
                                      platform::Collation::Czech,
                                      descending)
                    .ok());
    return cursorRows(*cursor);
}

} // namespace reportstest
