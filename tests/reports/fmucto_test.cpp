// The accounting postings: the pairs of every line over several periods in each grouping and
// filter, the printout's layouts and texts, and the export table byte for byte.
#include "common/dbfreadback.h"
#include "common/pdftools.h"
#include "documents/support/stockfixture.h"

#include <platform/reportlibrary.h>
#include <platform/reportpaginator.h>
#include <platform/reportpdfwriter.h>
#include <reports/accountingscreens.h>
#include <reports/fmucto.h>
#include <shell/cnttisk.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxoptiongroup.h>
#include <vx_class/core/globals.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace reportstest {
namespace {

using reports::UctoPostings;

// Renders units of 10^-4 with two decimals by cutting, not rounding. A posting that build left
// unrounded therefore shows up as a wrong cent: 50 units print as 0.00 where 0.01 is expected.
QString amount(platform::Currency value)
{
    const std::int64_t cents = value.units() / 100;
    // The sign is taken from the whole count of cents, because the integer part alone loses it:
    // -100 units are -1 cent, whose integer part is 0, and the text must still read -0.01.
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? u"-"_s : QString())
        .arg(std::abs(cents) / 100)
        .arg(std::abs(cents) % 100, 2, 10, QLatin1Char('0'));
}

// "period side account/centre/job md dal", and for the rows of a document its series
// prefix, number and kind.
QString describe(const UctoPostings::Row &row)
{
    // The last three texts go in through one arg call, which fills them in a single pass, so a
    // percent sign inside a job code could not be taken for a placeholder.
    QString text = QStringLiteral("%1 %2 %3/%4/%5 %6 %7")
                       .arg(row.obdobi)
                       .arg(row.tridit)
                       .arg(row.ucet)
                       .arg(row.str)
                       .arg(row.zak, amount(row.md), amount(row.dal));
    // Three shapes come out: a document row ends in prefix, number and kind (" #VY3 k12"), a total
    // by kind ends in the kind alone (" k11"), and a row summed over all kinds has druh 0 and no
    // suffix.
    if (row.document)
        text += QStringLiteral(" #%1%2 k%3").arg(row.prefix).arg(row.cislo).arg(row.druh);
    else if (row.druh != 0)
        text += QStringLiteral(" k%1").arg(row.druh);
    return text;
}

// Turns the numeric period into the text the period boxes hold: 202602 splits into 2026 and 2 and
// gives "2026/02", the month padded to two digits.
QString periodText(int period)
{
    return QStringLiteral("%1/%2")
        .arg(period / 100, 4, 10, QLatin1Char('0'))
        .arg(period % 100, 2, 10, QLatin1Char('0'));
}

// Holds the one set of stock documents that nearly every expected row, count and total below is
// worked out from. Changing an amount, account or period in SetUp means recomputing those tables.
class FmUctoTest : public documentstest::StockFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base set-up returns only from that function, so the macro is
        // needed to stop here before the inserts run against an unprepared database.
        ASSERT_NO_FATAL_FAILURE(StockFixture::SetUp());
        reports::registerAccountingScreens(*m_registry);
        // The default counter-accounts, where the column number matches the document kind: kind 1
        // posts against 321000, kind 13 against 501000. Kind 4 has account 0 here, which is what
        // gives the rows with no counter-account. The period set here is the one the screen opens
        // on.
        exec(u"UPDATE NAST SET obdobi = 202602, au_pocet = 3, ucet_1 = 321000, ucet_2 = 395000, "
             "ucet_4 = 0, ucet_11 = 604000, ucet_12 = 395000, ucet_13 = 501000, "
             "ucet_14 = 502000, exp_ucto = ''"_s);
        // A group's own account wins over the default of the same number: consumption of group 1
        // goes to 501100 instead of 501000. The default stays in use for a line whose item has no
        // group.
        exec(
            u"INSERT INTO CENIK_U (id, nazev, ucet, ucet_13) VALUES (1, 'Materiál', 112100, 501100)"_s);
        exec(
            u"INSERT INTO CENIK_U (id, nazev, ucet, ucet_11) VALUES (2, 'Zboží', 132000, 604100)"_s);
        addWarehouse(1, u"HL"_s, u"Hlavní sklad"_s);
        addWarehouse(2, u"PRO"_s, u"Prodejna"_s);
        addItem(1, u"0001"_s, u"Šroub"_s);
        addItem(2, u"0002"_s, u"Matka"_s);
        addItem(3, u"0003"_s, u"Bez skupiny"_s);
        // Item 3 is deliberately left out. Its consumption of 10.00 in 2026/01 is still posted,
        // with stock account 0 against the default 501000.
        exec(u"UPDATE CENIK SET id_ucto = id WHERE id IN (1, 2)"_s);
        // The id and the centre number differ on purpose, so a posting that carried the id 4
        // instead of the number 120 would fail the comparison.
        exec(u"INSERT INTO STR (id, stred, nazev) VALUES (4, 120, 'Dílna')"_s);
        exec(u"INSERT INTO UZAKAZ (id, zkratka, nazev) VALUES (7, 'Z-01', 'Oprava'), "
             "(8, 'Z-02', 'Stavba')"_s);
        // Receipts below use series 3 and issues series 5, so PR and VY in a described row also
        // tell the direction of the document.
        exec(u"INSERT INTO CRADY (id, prefix) VALUES (3, 'PR'), (5, 'VY')"_s);

        // 2026/01: a purchase (one line of a missing item, two that round half up one by
        // one) and a consumption with a cost centre and a job, one line without a group.
        const qint64 d1 = document(1, 1, 1, 202601, 3);
        // The last argument is the amount in units of 10^-4. This line is 100.005 and the next
        // 0.005; rounded one by one they give 100.01 + 0.01 = 100.02, while rounding their sum of
        // 100.01 would give a cent less.
        addLine(d1, 1, 0, 0, 10000, 1000050);
        addLine(d1, 1, 0, 0, 10000, 50);
        addLine(d1, 2, 0, 0, 10000, 500040);
        // Item 99 does not exist, and its 7.00 is expected nowhere: the purchase posts 150.02,
        // which is 100.02 + 50.00. A missing item drops the line, unlike a missing group, which
        // keeps it under account 0.
        addLine(d1, 99, 0, 0, 10000, 70000);
        // Centre id 4 and job id 7 must come out as 120 and Z-01, and only on the counter-account
        // side; the stock side carries neither.
        const qint64 d2 = document(13, 1, 2, 202601, 5, 4, 7);
        addLine(d2, 1, 0, 0, 10000, 300000);
        addLine(d2, 3, 0, 0, 10000, 100000);
        // 2026/02: a transfer from 1 to 2 (its halves carry no cost centre though the
        // documents name one), a sale with a job, two consumptions that differ in the job,
        // an overhead issue and an inventory surplus of no amount with no counter-account.
        addLine(document(12, 1, 3, 202602, 5, 4, 0, 2), 2, 0, 0, 10000, 200000);
        // The receiving half bears the same number 3 as the issuing one and differs in kind,
        // warehouse and series, so rows by document must not be merged on the number alone.
        addLine(document(2, 2, 3, 202602, 3, 4, 0, 1), 2, 0, 0, 10000, 200000);
        addLine(document(11, 2, 4, 202602, 5, 0, 8), 2, 0, 0, 10000, 150000);
        // 12.345 rounds to 12.35. With the 7.50 of document 9 it makes the 19.85 of consumption
        // expected for the period, split by job into Z-02 and Z-01.
        addLine(document(13, 1, 5, 202602, 5, 4, 8), 1, 0, 0, 10000, 123450);
        addLine(document(14, 1, 6, 202602, 5, 4), 1, 0, 0, 10000, 50000);
        // A line of zero amount still has to give its pair of rows, 0.00 on both sides, so rows
        // must not be filtered by amount.
        addLine(document(4, 1, 7, 202602, 3, 4), 1, 0, 0, 10000, 0);
        addLine(document(13, 1, 9, 202602, 5, 4, 7), 1, 0, 0, 10000, 75000);
        // 2026/03: a purchase into warehouse 2.
        addLine(document(1, 2, 8, 202603, 3), 2, 0, 0, 10000, 400000);
    }

    // Creates a document header and returns its id for addLine. Zero for the centre, the job or
    // the other warehouse means that the document has none.
    qint64 document(int druh,
                    qint64 idAsk,
                    qint64 cislo,
                    int obdobi,
                    qint64 idCrady,
                    qint64 idStr = 0,
                    qint64 idZakaz = 0,
                    qint64 idAskp = 0)
    {
        // The day is 10 plus the last digit of the number, so it lies between 10 and 19 and is
        // valid in every month: number 3 in 202602 gives 2026-02-13.
        const QString datum = QStringLiteral("%1-%2-1%3")
                                  .arg(obdobi / 100)
                                  .arg(obdobi % 100, 2, 10, QLatin1Char('0'))
                                  .arg(cislo % 10);
        const qint64 id = addDocument(druh, idAsk, cislo, datum, obdobi, idAskp);
        // addDocument takes no series, centre or job, so they are written in a second step, once
        // the id is known.
        exec(u"UPDATE POHYB SET id_crady = ?, id_str = ?, id_zakaz = ? WHERE id = ?"_s,
             {idCrady, idStr, idZakaz, id});
        return id;
    }

    // Gives null when no form opens or when it is of another class, so callers check the result
    // before using it; the rights test relies on the null.
    reports::FMUCTO *openScreen() { return qobject_cast<reports::FMUCTO *>(open(u"FMUCTO"_s)); }

    // Puts a selection into the controls as a user would. It returns nothing because the fatal
    // assertions need a void function, and callers wrap it so that a value the lists refuse ends
    // the test.
    static void choose(reports::FMUCTO &screen, const UctoPostings::Selection &selection)
    {
        screen.txtObd1->setText(periodText(selection.obd1));
        screen.txtObd2->setText(periodText(selection.obd2));
        ASSERT_TRUE(screen.cmbSklad->setValue(selection.idAsk));
        ASSERT_TRUE(screen.cmbSkup->setValue(selection.idSkup));
        screen.optSestava->setValue(selection.grouping);
    }

    QStringList postings(const UctoPostings::Selection &selection)
    {
        // A failed build is recorded as a test failure and an empty list is returned. EXPECT is
        // used because a fatal assertion cannot return from a function that has a value.
        auto rows = UctoPostings::build(*m_admin, selection);
        EXPECT_TRUE(rows.ok()) << rows.error().text.toStdString();
        QStringList described;
        if (rows)
            for (const UctoPostings::Row &row : rows.value())
                described << describe(row);
        return described;
    }
};

TEST_F(FmUctoTest, ScreenOpensOnTheOpenPeriodWithItsListsAndOnlyUnderItsRight)
{
    reports::FMUCTO *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), u"Přehledy zaúčtování"_s);
    EXPECT_EQ(screen->txtObd1->text(), u"2026/02"_s);
    EXPECT_EQ(screen->txtObd2->text(), u"2026/02"_s);
    EXPECT_EQ(screen->optSestava->value(), 5);
    // Joins each entry's text with its stored id, so one comparison covers the order, the captions
    // and the ids. The entry with id 0 must come first; 0 is also what a selection uses for no
    // filter.
    const auto items = [](QComboBox *box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i) + u'=' + box->itemData(i).toString();
        return texts;
    };
    EXPECT_EQ(items(screen->cmbSklad),
              (QStringList{u"Všechny sklady=0"_s, u"Hlavní sklad=1"_s, u"Prodejna=2"_s}));
    EXPECT_EQ(items(screen->cmbSkup), (QStringList{u"VŠE=0"_s, u"Materiál=1"_s, u"Zboží=2"_s}));
    const UctoPostings::Selection chosen = screen->selection();
    EXPECT_EQ(chosen.obd1, 202602);
    EXPECT_EQ(chosen.grouping, 5);
    screen->releaseForm();

    // With this value set for the form's right, opening must give no form at all and the refusal
    // as the first message box.
    m_rights[reports::FMUCTO::Right] = 1;
    EXPECT_EQ(openScreen(), nullptr);
    EXPECT_EQ(m_messages.boxTexts().value(0), u"Nemáte právo přístupu."_s);
}

TEST_F(FmUctoTest, PostingsOfEachGroupingAndFilter)
{
    struct Case
    {
        const char *what;
        UctoPostings::Selection selection;
        QStringList rows;
    };
    // Side 0 is the stock account and side 1 the counter-account. In the first case 112100 issues
    // 12.35 + 5.00 + 0.00 + 7.50 = 24.85, and 132000 receives 20.00 and issues 20.00 + 15.00 =
    // 35.00. The debits 20.00 + 20.00 + 19.85 + 5.00 + 15.00 and the credits 24.85 + 35.00 + 20.00
    // both make 79.85. Row order is part of the expectation, since the lists are compared element
    // by element.
    const Case cases[] = {
        {"one period by accounts: the sides balance (79.85 each)",
         {202602, 202602, 0, 0, 1},
         {u"202602 0 112100/0/ 0.00 24.85"_s,
          u"202602 0 132000/0/ 20.00 35.00"_s,
          u"202602 1 0/0/ 0.00 0.00"_s,
          u"202602 1 395000/0/ 20.00 20.00"_s,
          u"202602 1 501100/0/ 19.85 0.00"_s,
          u"202602 1 502000/0/ 5.00 0.00"_s,
          u"202602 1 604100/0/ 15.00 0.00"_s}},
        {"each line rounded on its own; a missing item and a missing group",
         {202601, 202601, 0, 0, 1},
         {u"202601 0 0/0/ 0.00 10.00"_s,
          u"202601 0 112100/0/ 100.02 30.00"_s,
          u"202601 0 132000/0/ 50.00 0.00"_s,
          u"202601 1 321000/0/ 0.00 150.02"_s,
          u"202601 1 501000/0/ 10.00 0.00"_s,
          u"202601 1 501100/0/ 30.00 0.00"_s}},
        {"by accounts and cost centres",
         {202602, 202602, 0, 0, 2},
         {u"202602 0 112100/0/ 0.00 24.85"_s,
          u"202602 0 132000/0/ 20.00 35.00"_s,
          u"202602 1 0/120/ 0.00 0.00"_s,
          u"202602 1 395000/0/ 20.00 20.00"_s,
          u"202602 1 501100/120/ 19.85 0.00"_s,
          u"202602 1 502000/120/ 5.00 0.00"_s,
          u"202602 1 604100/0/ 15.00 0.00"_s}},
        {"by accounts, cost centres and jobs",
         {202602, 202602, 0, 0, 3},
         {u"202602 0 112100/0/ 0.00 24.85"_s,
          u"202602 0 132000/0/ 20.00 35.00"_s,
          u"202602 1 0/120/ 0.00 0.00"_s,
          u"202602 1 395000/0/ 20.00 20.00"_s,
          u"202602 1 501100/120/Z-01 7.50 0.00"_s,
          u"202602 1 501100/120/Z-02 12.35 0.00"_s,
          u"202602 1 502000/120/ 5.00 0.00"_s,
          u"202602 1 604100/0/Z-02 15.00 0.00"_s}},
        {"by documents",
         {202602, 202602, 0, 0, 4},
         {u"202602 0 132000/0/ 0.00 20.00 #VY3 k12"_s,
          u"202602 1 395000/0/ 20.00 0.00 #3 k12"_s,
          u"202602 0 132000/0/ 20.00 0.00 #PR3 k2"_s,
          u"202602 1 395000/0/ 0.00 20.00 #3 k2"_s,
          u"202602 0 132000/0/ 0.00 15.00 #VY4 k11"_s,
          u"202602 1 604100/0/Z-02 15.00 0.00 #4 k11"_s,
          u"202602 0 112100/0/ 0.00 12.35 #VY5 k13"_s,
          u"202602 1 501100/120/Z-02 12.35 0.00 #5 k13"_s,
          u"202602 0 112100/0/ 0.00 5.00 #VY6 k14"_s,
          u"202602 1 502000/120/ 5.00 0.00 #6 k14"_s,
          u"202602 0 112100/0/ 0.00 0.00 #PR7 k4"_s,
          u"202602 1 0/120/ 0.00 0.00 #7 k4"_s,
          u"202602 0 112100/0/ 0.00 7.50 #VY9 k13"_s,
          u"202602 1 501100/120/Z-01 7.50 0.00 #9 k13"_s}},
        {"sales, consumption and overheads in totals first, then the other documents",
         {202602, 202602, 0, 0, 5},
         {u"202602 0 132000/0/ 0.00 15.00 k11"_s,
          u"202602 1 604100/0/Z-02 15.00 0.00 k11"_s,
          u"202602 0 112100/0/ 0.00 19.85 k13"_s,
          u"202602 1 501100/120/Z-01 7.50 0.00 k13"_s,
          u"202602 1 501100/120/Z-02 12.35 0.00 k13"_s,
          u"202602 0 112100/0/ 0.00 5.00 k14"_s,
          u"202602 1 502000/120/ 5.00 0.00 k14"_s,
          u"202602 0 132000/0/ 0.00 20.00 #VY3 k12"_s,
          u"202602 1 395000/0/ 20.00 0.00 #3 k12"_s,
          u"202602 0 132000/0/ 20.00 0.00 #PR3 k2"_s,
          u"202602 1 395000/0/ 0.00 20.00 #3 k2"_s,
          u"202602 0 112100/0/ 0.00 0.00 #PR7 k4"_s,
          u"202602 1 0/120/ 0.00 0.00 #7 k4"_s}},
        {"a warehouse takes only its own half of the transfer, over three periods",
         {202601, 202603, 2, 0, 1},
         {u"202602 0 132000/0/ 20.00 15.00"_s,
          u"202602 1 395000/0/ 0.00 20.00"_s,
          u"202602 1 604100/0/ 15.00 0.00"_s,
          u"202603 0 132000/0/ 40.00 0.00"_s,
          u"202603 1 321000/0/ 0.00 40.00"_s}},
        {"an accounting group",
         {202601, 202601, 0, 1, 1},
         {u"202601 0 112100/0/ 100.02 30.00"_s,
          u"202601 1 321000/0/ 0.00 100.02"_s,
          u"202601 1 501100/0/ 30.00 0.00"_s}},
        {"a first period after the last selects nothing", {202603, 202601, 0, 0, 5}, {}},
        {"a period without documents", {202512, 202512, 0, 0, 1}, {}},
    };
    for (const Case &c : cases) {
        // The rows are built straight from the selection; the screen is then checked only for
        // reading that same selection back, which ties the two together without building twice.
        EXPECT_EQ(postings(c.selection), c.rows) << c.what;
        // The screen reads the same selection from its controls.
        reports::FMUCTO *screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NO_FATAL_FAILURE(choose(*screen, c.selection));
        const UctoPostings::Selection read = screen->selection();
        EXPECT_EQ(std::tie(read.obd1, read.obd2, read.idAsk, read.idSkup, read.grouping),
                  std::tie(c.selection.obd1,
                           c.selection.obd2,
                           c.selection.idAsk,
                           c.selection.idSkup,
                           c.selection.grouping))
            << c.what;
        screen->releaseForm();
    }
}

TEST_F(FmUctoTest, EachLineRoundsHalfAwayFromZero)
{
    struct Case
    {
        qint64 castka; // units of 10^-4
        const char *rounded;
    };
    // Half a cent goes away from zero on both sides: 50 units give 0.01 and -50 give -0.01, while
    // 49 and -49 vanish. The larger values check the same rule with whole amounts in front, as
    // -100.005 becoming -100.01.
    const Case cases[] = {{50, "0.01"},
                          {49, "0.00"},
                          {-49, "0.00"},
                          {-50, "-0.01"},
                          {-1000050, "-100.01"},
                          {123449, "12.34"}};
    for (const Case &c : cases) {
        // One purchase line alone in a period of its own.
        exec(
            u"DELETE FROM POHYBP WHERE id_pohyb IN (SELECT id FROM POHYB WHERE obdobi = 202604)"_s);
        // Each pass adds another document 99 to the period. The lines of the earlier ones were
        // deleted above, and a document without lines posts nothing, so only the present amount is
        // summed.
        addLine(document(1, 1, 99, 202604, 3), 1, 0, 0, 10000, c.castka);
        const QString expected = QString::fromLatin1(c.rounded);
        // A negative amount stays on its usual side with a minus sign; it is not moved to the
        // opposite column.
        EXPECT_EQ(postings({202604, 202604, 0, 0, 1}),
                  (QStringList{u"202604 0 112100/0/ "_s + expected + u" 0.00"_s,
                               u"202604 1 321000/0/ 0.00 "_s + expected}))
            << c.castka;
    }
}

// The records as the independent reader gives them: OBDOBI|UCET|STR|STRED|ZAK|MD|DAL|POZN|SPARZN,
// after checking that DATUM is empty and EXPORT false in every one.
QStringList readBack(const QString &path)
{
    QJsonObject table;
    // A fatal failure inside the reader returns only from the reader, and this function would go
    // on with whatever the table holds. A caller that must stop then has to wrap the call.
    testsupport::readDbf(path, table);
    QStringList records;
    for (const QJsonValue &value : table[u"records"_s].toArray()) {
        const QJsonArray r = value.toArray();
        // The positions are those of the table's fields, so 1 is DATUM and 10 is EXPORT. Both are
        // checked here and left out of the joined text.
        EXPECT_TRUE(r[1].isNull());
        EXPECT_EQ(r[10], QJsonValue(false));
        // Amounts are printed with two decimals again, because a number read back as 15 would
        // otherwise not match the expected "15.00".
        records << QStringList{QString::number(r[0].toInt()),
                               QString::number(r[2].toInt()),
                               QString::number(r[3].toInt()),
                               QString::number(r[4].toInt()),
                               r[5].toString(),
                               QString::number(r[6].toDouble(), 'f', 2),
                               QString::number(r[7].toDouble(), 'f', 2),
                               r[8].toString(),
                               r[9].toString()}
                       .join(u'|');
    }
    return records;
}

TEST_F(FmUctoTest, ExportTableIsWrittenByteForByteAndReadsBack)
{
    QTemporaryDir out;
    const QString path = out.filePath(u"UC_SKLAD.DBF"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file is longer than the 1790 bytes of the new table, so leftovers of an
        // overwrite without truncation would show in the size check.
        old.write(QByteArray(4000, 'x')); // replaced without a question
    }
    // The trailing blanks belong to the test: the message and the file must use the path without
    // them.
    exec(u"UPDATE NAST SET exp_ucto = ?"_s, {path + u"   "_s});
    reports::FMUCTO *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->cnt_tisk->exportButton()->click(); // 2026/02, grouping 5
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, u"Uloženo do souboru "_s + QDir::toNativeSeparators(path));
    EXPECT_EQ(m_messages.last().type, platform::Box::Information);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The 386 bytes are a 32-byte header, 11 field descriptors of 32 bytes, one terminator and the
    // closing end-of-file byte. A record takes 108: one deletion flag and 107 bytes of fields.
    // Grouping 5 gives 13 rows for this period.
    ASSERT_EQ(bytes.size(), 386 + 13 * 108);
    const QDate today = QDate::currentDate();
    // Numbers in a DBF header are little-endian. The header length 385 is 1 * 256 + 129 and needs
    // both bytes 8 and 9, while the record count 13 and the record length 108 fit into their
    // lowest byte and leave the rest zero. The year is stored as years since 1900, and byte 29
    // marks the code page.
    QByteArray header(32, '\0');
    header[0] = 0x03;
    header[1] = char(today.year() - 1900);
    header[2] = char(today.month());
    header[3] = char(today.day());
    header[4] = 13;
    header[8] = char(385 % 256);
    header[9] = char(385 / 256);
    header[10] = 108;
    header[29] = char(0xC8);
    struct Field
    {
        const char *name;
        char type;
        int width, decimals, offset;
    };
    // Offsets count from the start of a record, where byte 0 is the deletion flag, so the first
    // field begins at 1. They are not stored in the file; bytes 12 to 15 of each descriptor are
    // expected to stay zero.
    const Field fields[] = {{"OBDOBI", 'N', 6, 0, 1},
                            {"DATUM", 'D', 8, 0, 7},
                            {"UCET", 'N', 8, 0, 15},
                            {"STR", 'N', 3, 0, 23},
                            {"STRED", 'N', 3, 0, 26},
                            {"ZAK", 'C', 10, 0, 29},
                            {"MD", 'N', 14, 2, 39},
                            {"DAL", 'N', 14, 2, 53},
                            {"POZN", 'C', 30, 0, 67},
                            {"SPARZN", 'C', 10, 0, 97},
                            {"EXPORT", 'L', 1, 0, 107}};
    for (const Field &f : fields) {
        QByteArray descriptor(32, '\0');
        // Replacing exactly as many bytes as the name has keeps the descriptor at 32 bytes and
        // leaves the name padded with zeros.
        descriptor.replace(0, int(qstrlen(f.name)), f.name);
        descriptor[11] = f.type;
        descriptor[16] = char(f.width);
        descriptor[17] = char(f.decimals);
        header += descriptor;
        // Checks the expected table itself: each field must end where the next begins, as 1 + 6 =
        // 7 for the first. The last one is compared with the record length instead, since there is
        // no element after it to read.
        EXPECT_EQ(f.offset + f.width, (&f == &fields[10]) ? 108 : (&f)[1].offset) << f.name;
    }
    header += '\x0d';
    EXPECT_EQ(bytes.left(385).toHex(), header.toHex());
    // Records start right after the 385 header bytes, and n counts from 0.
    const auto record = [&](int n) { return bytes.mid(385 + 108 * n, 108); };
    // A total of sales, a total of consumption (CP1250 text) and a transfer's issue half.
    EXPECT_EQ(record(0),
              " 202602" + QByteArray(8, ' ') + "  132000" + "  0" + "  0" + QByteArray(10, ' ')
                  + "          0.00" + "         15.00" + "SKL.2026/02 prodeje celkem    "
                  + QByteArray(10, ' ') + "F");
    // Cuts out POZN, 30 bytes from offset 67. The literal is split after \xf8 because the letters
    // e, b and a are hexadecimal digits too and would be read as part of the escape.
    EXPECT_EQ(record(3).mid(67, 30),
              "SKL.2026/02 spot\xf8"
              "eba celkem   ");
    // The note names the kind and number of the document and SPARZN repeats the number, but the
    // series prefix VY is not exported.
    EXPECT_EQ(record(7),
              " 202602" + QByteArray(8, ' ') + "  132000" + "  0" + "  0" + QByteArray(10, ' ')
                  + "          0.00" + "         20.00" + "SKL.2026/02 V-skl 3           "
                  + "3         " + "F");
    EXPECT_EQ(bytes.back(), '\x1a');

    QJsonObject table;
    ASSERT_NO_FATAL_FAILURE(testsupport::readDbf(path, table));
    EXPECT_EQ(table[u"encoding"_s].toString(), u"cp1250"_s);
    const QJsonArray read = table[u"fields"_s].toArray();
    ASSERT_EQ(read.size(), 11);
    for (int i = 0; i < 11; ++i) {
        const QJsonObject f = read[i].toObject();
        EXPECT_EQ(f[u"name"_s].toString(), QString::fromLatin1(fields[i].name));
        EXPECT_EQ(f[u"type"_s].toString(), QString(QChar::fromLatin1(fields[i].type)));
        EXPECT_EQ(f[u"length"_s].toInt(), fields[i].width);
        EXPECT_EQ(f[u"decimals"_s].toInt(), fields[i].decimals);
    }
    // Two consumption totals that differ only in their job: the same fields but the amounts.
    EXPECT_EQ(readBack(path),
              (QStringList{u"202602|132000|0|0||0.00|15.00|SKL.2026/02 prodeje celkem|"_s,
                           u"202602|604100|0|0||15.00|0.00|SKL.2026/02 prodeje celkem|"_s,
                           u"202602|112100|0|0||0.00|19.85|SKL.2026/02 spotřeba celkem|"_s,
                           u"202602|501100|120|120||7.50|0.00|SKL.2026/02 spotřeba celkem|"_s,
                           u"202602|501100|120|120||12.35|0.00|SKL.2026/02 spotřeba celkem|"_s,
                           u"202602|112100|0|0||0.00|5.00|SKL.2026/02 režie celkem|"_s,
                           u"202602|502000|120|120||5.00|0.00|SKL.2026/02 režie celkem|"_s,
                           u"202602|132000|0|0||0.00|20.00|SKL.2026/02 V-skl 3|3"_s,
                           u"202602|395000|0|0||20.00|0.00|SKL.2026/02 V-skl 3|3"_s,
                           u"202602|132000|0|0||20.00|0.00|SKL.2026/02 P-skl 3|3"_s,
                           u"202602|395000|0|0||0.00|20.00|SKL.2026/02 P-skl 3|3"_s,
                           u"202602|112100|0|0||0.00|0.00|SKL.2026/02 P-inv 7|7"_s,
                           u"202602|0|120|120||0.00|0.00|SKL.2026/02 P-inv 7|7"_s}));
}

TEST_F(FmUctoTest, ExportFieldsFollowTheGrouping)
{
    struct Case
    {
        UctoPostings::Selection selection;
        QStringList records;
    };
    // Groupings 1 to 3 share one note for all rows. For several periods it is shortened:
    // "Zaúčtování skladu 2026/01-2026/03" would take 33 characters and POZN has 30. Rows of a
    // document get kind and number in the note and the number in SPARZN; totals by kind get a
    // wording instead. The centre fills both STR and STRED. The job appears in groupings 3 and 4,
    // but the totals of grouping 5 leave ZAK blank.
    const Case cases[] = {
        {{202601, 202603, 2, 0, 1},
         {u"202602|132000|0|0||20.00|15.00|Zaúčt.skl.2026/01-2026/03|"_s,
          u"202602|395000|0|0||0.00|20.00|Zaúčt.skl.2026/01-2026/03|"_s,
          u"202602|604100|0|0||15.00|0.00|Zaúčt.skl.2026/01-2026/03|"_s,
          u"202603|132000|0|0||40.00|0.00|Zaúčt.skl.2026/01-2026/03|"_s,
          u"202603|321000|0|0||0.00|40.00|Zaúčt.skl.2026/01-2026/03|"_s}},
        {{202602, 202602, 1, 0, 2},
         {u"202602|112100|0|0||0.00|24.85|Zaúčtování skladu 2026/02|"_s,
          u"202602|132000|0|0||0.00|20.00|Zaúčtování skladu 2026/02|"_s,
          u"202602|0|120|120||0.00|0.00|Zaúčtování skladu 2026/02|"_s,
          u"202602|395000|0|0||20.00|0.00|Zaúčtování skladu 2026/02|"_s,
          u"202602|501100|120|120||19.85|0.00|Zaúčtování skladu 2026/02|"_s,
          u"202602|502000|120|120||5.00|0.00|Zaúčtování skladu 2026/02|"_s}},
        {{202602, 202602, 2, 0, 3},
         {u"202602|132000|0|0||20.00|15.00|Zaúčtování skladu 2026/02|"_s,
          u"202602|395000|0|0||0.00|20.00|Zaúčtování skladu 2026/02|"_s,
          u"202602|604100|0|0|Z-02|15.00|0.00|Zaúčtování skladu 2026/02|"_s}},
        {{202602, 202602, 2, 0, 4},
         {u"202602|132000|0|0||20.00|0.00|SKL.2026/02 P-skl 3|3"_s,
          u"202602|395000|0|0||0.00|20.00|SKL.2026/02 P-skl 3|3"_s,
          u"202602|132000|0|0||0.00|15.00|SKL.2026/02 V-pro 4|4"_s,
          u"202602|604100|0|0|Z-02|15.00|0.00|SKL.2026/02 V-pro 4|4"_s}},
        {{202602, 202602, 2, 0, 5},
         {u"202602|132000|0|0||0.00|15.00|SKL.2026/02 prodeje celkem|"_s,
          u"202602|604100|0|0||15.00|0.00|SKL.2026/02 prodeje celkem|"_s,
          u"202602|132000|0|0||20.00|0.00|SKL.2026/02 P-skl 3|3"_s,
          u"202602|395000|0|0||0.00|20.00|SKL.2026/02 P-skl 3|3"_s}},
        {{202603, 202601, 0, 0, 5}, {}}, // a first period after the last: an empty table
    };
    QTemporaryDir out;
    int n = 0;
    for (const Case &c : cases) {
        // Every case writes to a file of its own, so a write that did nothing cannot pass on the
        // previous case's table.
        const QString path = out.filePath(QStringLiteral("u%1.dbf").arg(++n));
        reports::FMUCTO *screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NO_FATAL_FAILURE(choose(*screen, c.selection));
        // Given a path, tiskni writes the export table there; without one it hands the report to
        // the printer, as the PDF test uses it.
        ASSERT_TRUE(screen->tiskni(path));
        // An empty selection must still leave a valid table: 386 bytes with no record between the
        // header and the end-of-file byte.
        EXPECT_EQ(QFile(path).size(), 386 + 108 * c.records.size());
        QStringList records;
        // The assignment stands inside the macro so that a fatal failure in the reader ends the
        // test before the records are compared.
        ASSERT_NO_FATAL_FAILURE(records = readBack(path));
        EXPECT_EQ(records, c.records) << c.selection.grouping;
        screen->releaseForm();
    }
}

TEST_F(FmUctoTest, ExportGoesToTheDefaultFileAndAFailedWriteIsReported)
{
    QTemporaryDir work;
    // The work folder is global to the process, so it is saved here and put back at the end for
    // the tests that follow.
    const QString savedWork = vx::globals().workFolder;
    vx::globals().workFolder = work.path();
    reports::FMUCTO *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const QString defaultFile = QDir(work.path()).filePath(u"UCT_SKL.DBF"_s);
    EXPECT_EQ(screen->exportFile(), defaultFile);
    EXPECT_TRUE(screen->exportuj());
    EXPECT_TRUE(QFile::exists(defaultFile));
    EXPECT_EQ(m_messages.last().text,
              u"Uloženo do souboru "_s + QDir::toNativeSeparators(defaultFile));

    // A folder that is not there: no success message, no file, and the old one kept.
    const QString missing = QDir(work.path()).filePath(u"chybi/UCT.DBF"_s);
    // The screen stays open while the setting changes, so exportuj has to look the target up at
    // each export and not keep the one from opening.
    exec(u"UPDATE NAST SET exp_ucto = ?"_s, {missing});
    EXPECT_FALSE(screen->exportuj());
    // Only the beginning is compared, which leaves the message free to go on after it.
    EXPECT_TRUE(m_messages.last().text.startsWith(u"Soubor "_s + QDir::toNativeSeparators(missing)
                                                  + u" nelze uložit."_s))
        << m_messages.last().text.toStdString();
    EXPECT_EQ(m_messages.last().type, platform::Box::Stop);
    EXPECT_FALSE(QFile::exists(missing));
    // The target is a folder: it stays a folder.
    exec(u"UPDATE NAST SET exp_ucto = ?"_s, {work.path()});
    EXPECT_FALSE(screen->exportuj());
    EXPECT_TRUE(QFileInfo(work.path()).isDir());
    // The table from the first export must be the only file listed, so neither failed attempt may
    // leave a partly written one beside it.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{u"UCT_SKL.DBF"_s});
    screen->releaseForm();
    vx::globals().workFolder = savedWork;
}

TEST_F(FmUctoTest, PrintChoosesTheLayoutAndGivesItsTexts)
{
    // The padded name must come out trimmed in the condition, where the group text can follow it
    // directly.
    exec(u"UPDATE ASK SET nazev = 'Prodejna   ' WHERE id = 2"_s);
    struct Case
    {
        UctoPostings::Selection selection;
        QString layout;
        bool strAno;
        QString podminka;
        int rows;
        int columns;
    };
    // The condition names a single period once and a range with both ends, even when they are
    // reversed. Groupings 1 to 3 use the layout with 7 columns and 4 and 5 the one with 14;
    // STR_ANO is true just for 2 and 3. The row counts are the lengths of the posting lists, and a
    // selection without rows is still printed.
    const Case cases[] = {
        {{202602, 202602, 0, 0, 1}, u"RUCT1"_s, false, u"Období: 2026/02"_s, 7, 7},
        {{202602, 202602, 0, 0, 2}, u"RUCT1"_s, true, u"Období: 2026/02"_s, 7, 7},
        {{202601, 202603, 2, 0, 3},
         u"RUCT1"_s,
         true,
         u"Období: 2026/01 - 2026/03 & Sklad: Prodejna"_s,
         5,
         7},
        {{202602, 202602, 0, 0, 4}, u"RUCT2"_s, false, u"Období: 2026/02"_s, 14, 14},
        {{202602, 202602, 2, 2, 5},
         u"RUCT2"_s,
         false,
         u"Období: 2026/02 & Sklad: Prodejna & Skupina: Zboží"_s,
         4,
         14},
        {{202603, 202601, 0, 0, 5}, u"RUCT2"_s, false, u"Období: 2026/03 - 2026/01"_s, 0, 14},
    };
    for (const Case &c : cases) {
        reports::FMUCTO *screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NO_FATAL_FAILURE(choose(*screen, c.selection));
        // The expectations sit inside the callback and would pass unnoticed if it were never
        // called, so the calls are counted and must be exactly one.
        int printed = 0;
        screen->printer = [&](const QString &layout, const platform::ReportData &data) {
            ++printed;
            EXPECT_EQ(layout, c.layout);
            EXPECT_EQ(data.rows->alias(), u"result"_s);
            EXPECT_EQ(data.rows->fieldNames().size(), c.columns);
            int rows = 0;
            // Returning true asks for the next row, so the whole set is counted.
            data.rows->forEachRow([&](const QList<platform::ReportValue> &) {
                ++rows;
                return true;
            });
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(data.variables.value(u"PODMINKA"_s).toText(), c.podminka);
            EXPECT_EQ(data.variables.value(u"LCMASK"_s).toText(), u"999999"_s);
            // Both sides go through toText, so the test does not fix how a boolean is written.
            EXPECT_EQ(data.variables.value(u"STR_ANO"_s).toText(),
                      platform::ReportValue::boolean(c.strAno).toText());
        };
        screen->cnt_tisk->tisk()->click();
        EXPECT_EQ(printed, 1) << c.podminka.toStdString();
        screen->releaseForm();
    }
    // Ids the tables do not hold are named as such.
    UctoPostings::Selection unknown{202602, 202602, 9, 6, 1};
    // The condition is asked for directly because the screen's lists hold only the ids 0 to 2, so
    // 9 and 6 could not be chosen there.
    EXPECT_EQ(UctoPostings::podminka(*m_admin, unknown),
              u"Období: 2026/02 & Sklad: neznámé ID:9 & Skupina: neznámé ID:6"_s);
}

TEST_F(FmUctoTest, LayoutsPrintTheConditionRowsAndTotalsToPdf)
{
    struct Case
    {
        UctoPostings::Selection selection;
        QStringList expected;
    };
    // Amounts print with a decimal comma. 79,85 is the balanced total of 2026/02. 234,87 covers
    // both periods of warehouse 1: 150.02 purchased and 40.00 consumed in 2026/01, then 20.00
    // transferred and 24.85 issued in 2026/02.
    const Case cases[] = {
        {{202602, 202602, 0, 0, 3},
         {u"ZAÚČTOVÁNÍ SKLADU"_s,
          u"Období: 2026/02"_s,
          u"Stř."_s,
          u"112100"_s,
          u"Z-02"_s,
          u"protiúčet"_s,
          u"Celkem za období 2026/02"_s,
          u"79,85"_s}},
        {{202601, 202602, 1, 0, 5},
         {u"ZAÚČTOVÁNÍ SKLADU PO DOKLADECH"_s,
          u"Období: 2026/01 - 2026/02 & Sklad: Hlavní sklad"_s,
          u"Spotřeba (i výr.)"_s,
          u"celkem"_s,
          u"PR1"_s,
          u"VY3"_s,
          u"Celkem za období 2026/01"_s,
          u"234,87"_s}},
    };
    QTemporaryDir out;
    for (const Case &c : cases) {
        reports::FMUCTO *screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NO_FATAL_FAILURE(choose(*screen, c.selection));
        const QString pdf = out.filePath(QStringLiteral("ucto%1.pdf").arg(c.selection.grouping));
        // In place of a real printer the callback runs the whole chain: it loads the named layout,
        // paginates it with the data and writes the PDF. A fatal assertion here leaves only the
        // callback, so the test itself goes on to the text checks.
        screen->printer = [&](const QString &name, const platform::ReportData &data) {
            // Layouts are read from the source tree, so the test exercises the layout files
            // themselves and not a copy made for it.
            const platform::ReportLibrary library(
                {QStringLiteral(TAVRO_SOURCE_DIR) + u"/layouts"_s});
            auto parsed = library.load(name);
            ASSERT_TRUE(parsed.ok()) << parsed.error().text.toStdString();
            auto doc = platform::ReportPaginator::paginate(parsed.value(), data);
            ASSERT_TRUE(doc.ok()) << doc.error().text.toStdString();
            ASSERT_TRUE(platform::ReportPdfWriter::write(doc.value(), pdf).ok());
        };
        ASSERT_TRUE(screen->tiskni());
        // The text is read back out of the finished PDF, so a value counts only if the layout
        // really printed it. The check is for presence and says nothing about position.
        const QString text = testsupport::pdfText(pdf);
        for (const QString &expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
        screen->releaseForm();
    }
}

} // namespace
} // namespace reportstest
