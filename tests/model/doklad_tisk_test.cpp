// Printing a stock document: the texts resolved for the layout, the lines it is given, and
// the receipt and issue layouts as a firm hands them over, read back from the PDF.
#include "common/pdftools.h"
#include "support/stockdb.h"

#include <model/doklad_tisk.h>
#include <model/dokladp.h>
#include <model/dokladreportobject.h>
#include <model/schema.h>
#include <platform/cursor.h>
#include <platform/reportlibrary.h>
#include <platform/reportpaginator.h>
#include <platform/reportpdfwriter.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::Line;
using testsupport::StockDb;

namespace {

// Most tests here fill a stock database with known company, partner, centre, job and user texts,
// enter a document and print it through a callback that renders the layout to PDF. Data runs from
// the document's header and lines through tisk into ReportData, then through the paginator and the
// PDF writer into a temporary file, and the checks compare the text extracted from it. The
// parameterised tests stop earlier and ask the report object for single properties. The last test
// uses no document at all: it compares the names the layouts read with the names printing
// supplies.
class DokladTisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The company postcode is stored without a space, and the receipt test expects it printed
        // as "602 00 Brno".
        db.exec(u"UPDATE FIRMA SET nazev1 = 'Železářství Novák s.r.o.', nazev2 = 'Sklad Brno', "
                u"ulice = 'Dlouhá 12', psc = '60200', mesto = 'Brno', ico = '12345678', "
                u"dic = 'CZ12345678', telefon = '+420 541 000 111'"_s);
        db.exec(u"UPDATE CRADY SET prefix = 'PR' WHERE id = 1"_s);
        db.exec(u"UPDATE CRADY SET prefix = 'VY' WHERE id = 2"_s);
        // Id 7 and kod 120 differ, so a printed "120" proves that the partner row was read and the
        // header id was not just echoed. This postcode is stored with a space, yet the tests
        // expect "11000 Praha 1" without one.
        db.exec(u"INSERT INTO AFM (id, kod, nazev1, nazev2, ulice, psc, mesto) VALUES "
                u"(7, 120, 'Dodavatel Šťastný a.s.', 'Odbytové středisko', 'Polní 3', "
                u"'110 00', 'Praha 1')"_s);
        db.exec(u"INSERT INTO STR (id, stred, zkratka, nazev) VALUES (4, 40, 'DIL', 'Dílna')"_s);
        db.exec(u"INSERT INTO UZIVATEL (jm_cislo, jm_uziv, jm_tel, jm_email) VALUES "
                u"(3, 'Jana Dvořáková', '777 123 456', 'jana@novak.cz')"_s);
        // Tables the stock database already has open are left alone, the others are opened here. A
        // failed ASSERT only leaves SetUp, but gtest then skips the test body as well.
        for (const QString &table :
             {u"MENY"_s, u"ASK"_s, u"CRADY"_s, u"UZIVATEL"_s, u"STR"_s, u"FIRMA"_s}) {
            if (!db.session().isOpen(table)) {
                ASSERT_TRUE(db.session().use(table, table, platform::OpenMode::Shared).ok());
            }
        }
        const platform::TableDef *jobs = platform::findTable(u"UZAKAZ"_s);
        ASSERT_NE(jobs, nullptr);
        // The jobs table may not exist yet, so it is created from its registered definition. That
        // has to happen before it is opened and before the job with id 5 is inserted.
        if (!db.session().tableExists(u"UZAKAZ"_s)) {
            ASSERT_TRUE(db.session().createTable(*jobs).ok());
        }
        ASSERT_TRUE(db.session().use(u"UZAKAZ"_s, u"UZAKAZ"_s, platform::OpenMode::Shared).ok());
        db.exec(u"INSERT INTO UZAKAZ (id, zkratka, nazev) VALUES (5, 'Z 26', 'Oprava střechy')"_s);
        db.addItem(11);
        db.addItem(12);
        db.addItem(13);
        // This must follow the addItem calls, because an UPDATE reaches only rows that already
        // exist. Item 11 becomes "ŠR-11" with the name "Šroub M11 pozinkovaný", so each item can
        // be told apart in the printed text.
        db.exec(u"UPDATE CENIK SET kod = 'ŠR-' || id, nazev = 'Šroub M' || id || ' pozinkovaný', "
                u"jm = 'ks'"_s);
    }

    /// Renders `layout` over `data` from the shipped layouts to a PDF; its text.
    QString renderPdf(const QString &layout, const platform::ReportData &data, int *pages = nullptr)
    {
        const platform::ReportLibrary library({QStringLiteral(TAVRO_SOURCE_DIR) + u"/layouts"_s});
        auto parsed = library.load(layout);
        // A function that returns a value cannot use ASSERT, so a failure is recorded with EXPECT
        // and followed by an early return. The error text is evaluated only when the check fails.
        EXPECT_TRUE(parsed.ok()) << parsed.error().text.toStdString();
        if (!parsed)
            return {};
        auto doc = platform::ReportPaginator::paginate(parsed.value(), data);
        EXPECT_TRUE(doc.ok()) << doc.error().text.toStdString();
        if (!doc)
            return {};
        // The file is named after the layout, so a second print in the same test reuses the path.
        // Each print therefore has its text extracted before the next one starts.
        const QString path = m_out.filePath(layout + u".pdf"_s);
        EXPECT_TRUE(platform::ReportPdfWriter::write(doc.value(), path).ok());
        if (pages)
            *pages = testsupport::pdfPageCount(path);
        return testsupport::pdfText(path);
    }

    /// Prints through tisk with a printer that renders the layout; the PDF text.
    QString print(int *pages = nullptr, QString *layout = nullptr)
    {
        QString text;
        // The callback has to run before tisk returns, since text is read right afterwards. If
        // tisk never called it, the result would be an empty string and the checks for expected
        // texts would fail.
        db.doklad().tisk([&](const QString &name, const platform::ReportData &data) {
            if (layout)
                *layout = name;
            text = renderPdf(name, data, pages);
        });
        return text;
    }

    StockDb db;
    QTemporaryDir m_out;
};

// Runs of spaces, line breaks and form feeds become one space, so a check does not depend on how
// the PDF extraction lays out columns. Page breaks are lost too, so a text must be split into
// pages before it comes here.
QString flat(QString text)
{
    return text.simplified();
}

} // namespace

// One row of the table-driven test: the ids put into a new document's header and the texts
// expected back for them.
struct PropertyCase
{
    // Becomes part of the gtest name, so it must be unique and may hold only letters, digits and
    // underscores.
    const char *name;
    int smer;
    int druh;
    // Written after the test's own defaults, so an entry here can replace them, as the last case
    // does with uzivzal.
    QList<QPair<const char16_t *, qint64>> header;
    QList<QPair<const char16_t *, const char16_t *>> expected;
};

class DokladTiskProperties : public DokladTisk, public ::testing::WithParamInterface<PropertyCase>
{};

// Nothing is saved or rendered here. The ids go straight into the header of a new document, so
// even ids with no matching row can be tried.
TEST_P(DokladTiskProperties, ResolveTheHeaderIds)
{
    const PropertyCase &c = GetParam();
    ASSERT_TRUE(db.doklad().novy(c.smer));
    platform::Record &h = db.doklad().header();
    h.setInteger(u"druh"_s, c.druh);
    // User 3 is the default, set before the loop so that a case can override it.
    h.setInteger(u"uzivzal"_s, 3);
    for (const auto &[field, value] : c.header)
        h.setInteger(QString::fromUtf16(field), value);
    // The texts are resolved from the ids as they stand now, so this call comes after all header
    // writes and before the report object is asked.
    model::vyplnTisk(db.doklad());
    const model::DokladReportObject in(db.doklad());
    for (const auto &[property, value] : c.expected) {
        const auto got = in.property(QStringView(property));
        // Tells a property the object does not know from one that is known but empty. It also
        // guards the dereference in the next check.
        ASSERT_TRUE(got.has_value()) << QString::fromUtf16(property).toStdString();
        EXPECT_EQ(got->toText(), QString::fromUtf16(value))
            << QString::fromUtf16(property).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    DokladTiskProperties,
    ::testing::Values(
        PropertyCase{"purchase_prints_partner",
                     1,
                     1,
                     {{u"id_afm", 7}, {u"id_meny", 2}, {u"id_zakaz", 5}, {u"id_crady", 1}},
                     {{u"rnazev0", u"120"},
                      {u"rnazev1", u"Dodavatel Šťastný a.s."},
                      {u"rnazev2", u"Odbytové středisko"},
                      {u"rnazev3", u"Polní 3"},
                      {u"rnazev4", u"11000 Praha 1"},
                      {u"mena", u"EUR"},
                      {u"zak_nazev", u"Z26 Oprava střechy"},
                      {u"ask_nazev", u"Hlavní"},
                      {u"cr_prefix", u"PR"},
                      {u"uziv_jm", u"Jana Dvořáková"},
                      {u"uziv_email", u"jana@novak.cz"},
                      {u"str_nazev", u""}}},
        PropertyCase{"cost_centre_kind_prints_centre",
                     1,
                     5,
                     {{u"id_str", 4}, {u"id_afm", 7}},
                     {{u"str_nazev", u"Dílna"},
                      {u"rnazev2", u"Dílna"},
                      {u"rnazev0", u""},
                      {u"rnazev1", u""},
                      {u"rnazev3", u""},
                      {u"rnazev4", u""},
                      {u"askp_nazev", u""},
                      {u"zak_nazev", u""}}}, // job 0, though UZAKAZ holds a job
        PropertyCase{"transfer_prints_other_warehouse",
                     2,
                     12,
                     {{u"id_askp", 2}},
                     {{u"askp_nazev", u"Druhý"}, {u"rnazev2", u"Druhý"}, {u"str_nazev", u""}}},
        PropertyCase{"ids_pointing_nowhere_print_placeholders",
                     2,
                     11,
                     {{u"id_meny", 99},
                      {u"id_ask", 99},
                      {u"id_zakaz", 98},
                      {u"id_crady", 97},
                      {u"uzivzal", 55},
                      {u"id_afm", 0}},
                     {{u"mena", u"???"},
                      {u"ask_nazev", u"??? neznámý sklad"},
                      {u"zak_nazev", u"??? neznámá zakázka"},
                      {u"cr_prefix", u"  "},
                      {u"uziv_jm", u" "},
                      {u"uziv_tel", u" "},
                      {u"uziv_email", u" "},
                      {u"rnazev0", u"0"},
                      {u"t_nazev", u"Prodej cizím"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DokladTisk, ReceiptPrintsEveryFieldTheCzechWay)
{
    // Item 11 has 2,5 pieces for 30,86 with an entered price of 12,345, but the print must show
    // 12,344, which is 30,86 / 2,5. For item 13, 1234,5 / 1200 = 1,02875, shown as 1,029. The
    // total is 30,86 + 1234,50 = 1265,36.
    db.enter(1,
             1,
             1,
             0,
             {Line{11, "2,5", "30,86", "12,345"},
              Line{12, "0", "0"},
              Line{13, "1200", "1234,5", "1,029"}});
    platform::Record &h = db.doklad().header();
    h.setInteger(u"id_afm"_s, 7);
    h.setInteger(u"id_zakaz"_s, 5);
    // The angle brackets and the ampersand must reach the paper as typed, neither read as markup
    // nor shown as escapes.
    h.setText(u"poznamka"_s, u"Zboží převzato bez výhrad <ověřeno> & uloženo"_s);
    h.setText(u"dod_dl"_s, u"DL-778"_s);
    ASSERT_TRUE(db.doklad().uloz());
    ASSERT_TRUE(db.doklad().nacti(db.doklad().id())); // a copy, as the document list prints it
    platform::Cursor *lines = db.doklad().lines();
    // A line that moved nothing (an issue of an item without balance) is not printed.
    platform::Record zero = lines->blank();
    // Code and name are filled in by hand so that the line would be recognisable if it were
    // printed. The quantity is left at its blank value.
    zero.setInteger(u"id_cenik"_s, 12);
    zero.setText(u"kod"_s, u"ŠR-12"_s);
    zero.setText(u"nazev"_s, u"Šroub M12 pozinkovaný"_s);
    ASSERT_TRUE(lines->insert(zero).ok());
    ASSERT_TRUE(lines->first());
    // The row position is remembered because printing walks through the same cursor and has to put
    // it back.
    const std::int64_t standing = lines->recno();

    int pages = 0;
    QString layout;
    const QString text = print(&pages, &layout);
    EXPECT_EQ(layout, u"RPRIJ"_qs);
    EXPECT_EQ(pages, 1);
    const QString all = flat(text);
    const QString number = u"PR"_qs + QString::number(db.doklad().cislo());
    // Texts are looked for one by one, without checking their order or place on the page. On a
    // failure the unflattened text is shown too, since it keeps the line breaks.
    for (const QString &expected : {u"Železářství Novák s.r.o."_qs,
                                    u"Sklad Brno"_qs,
                                    u"Dlouhá 12"_qs,
                                    u"602 00 Brno"_qs,
                                    u"IČ: 12345678"_qs,
                                    u"DIČ: CZ12345678"_qs,
                                    u"PŘÍJEMKA"_qs,
                                    u"Nákup"_qs,
                                    u"č. "_qs + number,
                                    u"Číslo dokladu: "_qs + number,
                                    u"Datum: 15.11.2010"_qs,
                                    u"Sklad: Hlavní"_qs,
                                    u"Měna: CZK"_qs,
                                    u"Zakázka: Z26 Oprava střechy"_qs,
                                    u"Dodací list: DL-778"_qs,
                                    u"DODAVATEL"_qs,
                                    u"Dodavatel Šťastný a.s."_qs,
                                    u"Odbytové středisko"_qs,
                                    u"Polní 3"_qs,
                                    u"11000 Praha 1"_qs,
                                    u"Číslo partnera: 120"_qs,
                                    u"ŠR-11"_qs,
                                    u"Šroub M11 pozinkovaný"_qs,
                                    u"ks"_qs,
                                    u"2,50"_qs,
                                    u"12,344"_qs,
                                    u"30,86"_qs,
                                    u"1.200,00"_qs,
                                    u"1,029"_qs,
                                    u"1.234,50"_qs,
                                    u"Počet položek: 2"_qs,
                                    u"Celkem CZK: 1.265,36"_qs,
                                    u"Poznámka: Zboží převzato bez výhrad <ověřeno> & uloženo"_qs,
                                    u"Vystavil: Jana Dvořáková"_qs,
                                    u"777 123 456"_qs,
                                    u"Předal (podpis)"_qs,
                                    u"Převzal (podpis)"_qs,
                                    u"Strana 1 z 1"_qs,
                                    u"Příjemka "_qs + number + u" ze dne 15.11.2010"_qs})
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Together with "Počet položek: 2" this shows that the line without movement is neither
    // printed nor counted.
    EXPECT_FALSE(all.contains(u"Šroub M12"_qs));
    // The three are items 11 and 13 plus the line inserted above; the zero line entered at the
    // start is no longer there after saving and reloading. A filter left on by printing would give
    // 2.
    EXPECT_EQ(lines->count(), 3); // every line visible again
    EXPECT_EQ(lines->recno(), standing);
}

TEST_F(DokladTisk, IssueOfManyLinesRepeatsTheHeaderOnEveryPage)
{
    // The receipt sets the stock prices: item 11 costs 1000 / 1000 = 1 and item 13 costs 2000 /
    // 1000 = 2. Without this balance the issue below would have nothing to take its value from.
    ASSERT_TRUE(db.post(1, 1, 1, {Line{11, "1000", "1000"}, Line{13, "1000", "2000"}}));
    db.enter(2, 11, 1, 0, {});
    platform::Cursor *lines = db.doklad().lines();
    // Even rounds take item 13 and odd ones item 11, so each gets 25 lines. Only the quantity is
    // given; the amounts checked at the end have to come from the stock prices.
    for (int i = 0; i < 50; ++i) {
        platform::Record record = lines->blank();
        record.setInteger(u"id_cenik"_s, i % 2 ? 11 : 13);
        record.setCurrency(u"mnozst"_s, testsupport::cy("1,5"));
        ASSERT_TRUE(lines->insert(record).ok());
    }
    db.doklad().header().setInteger(u"id_afm"_s, 7);
    ASSERT_TRUE(db.doklad().uloz());
    ASSERT_TRUE(db.doklad().nacti(db.doklad().id()));

    int pages = 0;
    QString layout;
    const QString text = print(&pages, &layout);
    EXPECT_EQ(layout, u"RVYDEJ"_qs);
    ASSERT_EQ(pages, 2);
    // The extracted text separates pages with form feeds. Empty parts are skipped so that a form
    // feed after the last page does not count as a page.
    const QStringList pageTexts = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pageTexts.size(), 2);
    for (int p = 0; p < 2; ++p) {
        const QString page = flat(pageTexts[p]);
        // The column headings must appear on both pages, unlike the title, which is checked
        // further down.
        EXPECT_TRUE(page.contains(u"Kód Název MJ Množství Cena za MJ Částka"_qs)) << p;
        EXPECT_TRUE(page.contains(u"Strana %1 z 2"_qs.arg(p + 1))) << p;
    }
    const QString first = flat(pageTexts[0]);
    const QString last = flat(pageTexts[1]);
    EXPECT_TRUE(first.contains(u"VÝDEJKA"_qs));
    EXPECT_TRUE(first.contains(u"Prodej"_qs));
    EXPECT_TRUE(first.contains(u"ODBĚRATEL"_qs));
    EXPECT_TRUE(first.contains(u"č. VY"_qs + QString::number(db.doklad().cislo())));
    EXPECT_FALSE(last.contains(u"VÝDEJKA"_qs)); // the title is on the first page only
    // The line number goes on across the page break; if it began again on page two, it would not
    // reach 50 there.
    EXPECT_TRUE(last.contains(u"50."_qs));
    EXPECT_TRUE(last.contains(u"Počet položek: 50"_qs));
    EXPECT_TRUE(last.contains(u"Vydal (podpis)"_qs));
    // 25 lines × 1,5 × 1 = 37,50 and 25 lines × 1,5 × 2 = 75,00, together 112,50. The total
    // belongs to the whole document, not to the last page alone.
    EXPECT_TRUE(last.contains(u"Celkem CZK: 112,50"_qs)) << last.toStdString();
}

TEST_F(DokladTisk, AmountsPrintWithTheStockValuePlaces)
{
    db.enter(1, 5, 1, 0, {Line{11, "3", "10,125"}, Line{13, "1", "1000"}});
    db.doklad().header().setInteger(u"id_str"_s, 4);
    ASSERT_TRUE(db.doklad().uloz());
    // The setting is raised only after saving, so the same stored amounts are printed under both
    // settings. With three places, 10,125 + 1000 gives 1.010,125.
    db.exec(u"UPDATE NAST SET pocdes_nak = 3"_s);
    const QString three = flat(print());
    EXPECT_TRUE(three.contains(u"10,125"_qs)) << three.toStdString();
    EXPECT_TRUE(three.contains(u"1.000,000"_qs));
    EXPECT_TRUE(three.contains(u"Celkem CZK: 1.010,125"_qs));
    db.session().close(u"NAST"_s); // a caller without the settings: two places
    const QString two = flat(print());
    // The half is rounded up: 1.010,125 becomes 1.010,13. The total would read 1.010,12 if halves
    // went to the even digit or the third place were cut off.
    EXPECT_TRUE(two.contains(u"Celkem CZK: 1.010,13"_qs)) << two.toStdString();
}

TEST_F(DokladTisk, CompanyTableNotOpenPrintsBlankCompany)
{
    // Printing must carry on without the company row; the other texts, here the centre's heading
    // and name, still have to be resolved.
    db.session().close(u"FIRMA"_s);
    db.enter(1, 5, 1, 0, {Line{11, "1", "10"}});
    db.doklad().header().setInteger(u"id_str"_s, 4);
    ASSERT_TRUE(db.doklad().uloz());
    const QString all = flat(print());
    EXPECT_TRUE(all.contains(u"STŘEDISKO"_qs)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"Dílna"_qs));
    EXPECT_FALSE(all.contains(u"Železářství"_qs));
}

// Every name the document layouts read is one the printing gives them: a line field, a
// property of the document, a company field or a total of the layout. A misspelt name in a
// branch that a test document never takes would otherwise fail only at a customer's.
TEST(DokladLayouts, ReadOnlyWhatPrintingGives)
{
    // No database is opened in this test, so the table definitions must be registered before
    // findTable can supply their fields.
    model::registerSchema();
    QSet<QString> known;
    // Names are collected in upper case with their prefix, the form in which the expressions'
    // names are compared below.
    for (const platform::FieldDef &f : model::DokladP::fields())
        known.insert(u"DOKLADP."_s + f.name.toUpper());
    for (const platform::FieldDef &f : platform::findTable(u"POHYB"_s)->fields)
        known.insert(u"IN."_s + f.name.toUpper());
    // These texts are not columns of the line table. The layouts read them under the same IN
    // prefix as the line fields, so they are added by hand, and a new property needs an entry here
    // before a layout may use it.
    for (const char *p : {"mena",
                          "ask_nazev",
                          "askp_nazev",
                          "str_nazev",
                          "zak_nazev",
                          "t_nazev",
                          "cr_prefix",
                          "uziv_jm",
                          "uziv_tel",
                          "uziv_email",
                          "rnazev0",
                          "rnazev1",
                          "rnazev2",
                          "rnazev3",
                          "rnazev4"})
        known.insert(u"IN."_s + QString::fromLatin1(p).toUpper());
    for (const platform::FieldDef &f : platform::findTable(u"FIRMA"_s)->fields)
        known.insert(u"FIRMA."_s + f.name.toUpper());
    known.insert(u"NAST.POCDES_NAK"_s); // given even when the settings are not open
    known.insert(u"_PAGE"_s);
    known.insert(u"_PAGES"_s);

    const platform::ReportLibrary library({QStringLiteral(TAVRO_SOURCE_DIR) + u"/layouts"_s});
    for (const QString &name : {u"RPRIJ"_s, u"RVYDEJ"_s}) {
        const auto layout = library.load(name);
        ASSERT_TRUE(layout.ok()) << layout.error().text.toStdString();
        // A copy for each layout, so that a total defined in one does not excuse the same name in
        // the other.
        QSet<QString> allowed = known;
        QList<platform::ReportExpression> expressions;
        // A total adds a name that may be used and also has an expression of its own to check. All
        // totals are gathered before any checking, so an expression may name any total of its
        // layout.
        for (const platform::ReportTotal &t : layout.value().totals) {
            allowed.insert(t.name.toUpper());
            expressions << t.expression;
        }
        for (const platform::ReportGroup &g : layout.value().groups)
            expressions << g.expression;
        // Conditions are collected as well as printed values, for bands and for elements. Nothing
        // is evaluated, so a name is found even if its condition would never be true for a test
        // document.
        for (const platform::ReportBand &b : layout.value().bands) {
            expressions << b.printWhen;
            for (const platform::ReportElement &e : b.elements)
                expressions << e.expression << e.printWhen;
        }
        for (const platform::ReportExpression &e : expressions) {
            for (const QString &used : e.names())
                EXPECT_TRUE(allowed.contains(used))
                    << name.toStdString() << ": " << used.toStdString() << " in "
                    << e.text().toStdString();
        }
    }
}
