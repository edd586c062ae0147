// The document list: what its rows hold, the kind filter, the orders, opening a document
// read-only or for correction, printing a copy and the refresh after a correction.
#include "support/dokladyfixture.h"

#include <model/pohyb.h>
#include <platform/cursor.h>
#include <platform/reportdata.h>
#include <shell/listgrid.h>
#include <shell/tlbhlavni.h>
#include <vx_class/controls/vxcombobox.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::Date;

namespace doctest {
namespace {

// Compared whole with the box text, so a changed character in the form's message fails the tests.
// Where a document breaks both rules this refusal comes before the one for transfers: kind 12
// dated 3 January 2010 with June 2011 open gets this text.
const QString PeriodRefusal = u"Lze opravovat pouze doklady v aktuálním nebo minulém období."_s;
const QString TransferRefusal = u"Převody nelze opravovat."_s;

// The position in the list is not the kind. The two group filters stand after "VŠE", so kind 1 is
// in row 3, kind 6 in row 8, and the issues start with kind 11 in row 9.
TEST(KindFilter, ListAndRule)
{
    const auto rows = model::Pohyb::druhy();
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0], std::pair(u"VŠE"_s, 0));
    EXPECT_EQ(rows[1], std::pair(u"Příjmy"_s, 1001));
    EXPECT_EQ(rows[2], std::pair(u"Výdaje"_s, 1002));
    EXPECT_EQ(rows[3], std::pair(u"Nákup od cizích"_s, 1));
    EXPECT_EQ(rows[8], std::pair(u"Z jiného střediska"_s, 6));
    EXPECT_EQ(rows[9], std::pair(u"Prodej cizím"_s, 11));
    EXPECT_EQ(rows[17], std::pair(u"Na jiné středisko"_s, 19));

    // `kind` belongs to the document and `filter` is a value from the list above. Filter 0 lets
    // both ends of the range through, 1001 takes kinds 1 and 6 but not 11, 1002 takes 11 and 19
    // but not 6, and a plain kind has to be equal: 12 passes 12 but not 2.
    struct Case
    {
        int kind, filter;
        bool passes;
    };
    const Case cases[] = {
        {1, 0, true},
        {19, 0, true},
        {1, 1001, true},
        {6, 1001, true},
        {11, 1001, false},
        {11, 1002, true},
        {19, 1002, true},
        {6, 1002, false},
        {2, 2, true},
        {12, 2, false},
        {12, 12, true},
        {3, 13, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(model::Pohyb::vyhovuje(c.kind, c.filter), c.passes)
            << "kind " << c.kind << " filter " << c.filter;
}

// The helpers take the list by reference, so a test has to check the pointer from openList() with
// ASSERT_NE before it dereferences it for them.
class FmDokladyTest : public DokladyFixture
{
protected:
    /// Makes the document `id` the list's current row.
    void standOn(documents::FmDoklady &list, qint64 id)
    {
        // A failed ASSERT leaves just this helper, not the test that called it. That is why
        // callers wrap standOn in ASSERT_NO_FATAL_FAILURE: otherwise they would go on with
        // whatever row was current before.
        ASSERT_TRUE(list.xpoh()->locate(u"id = ?"_s, {id}).value());
        // locate() works on the cursor; the grid is brought to the same row here, as some ways of
        // opening a document start from the grid's current index.
        list.grid()->followCursor();
    }
    // Reads through the model, so it gives the text as displayed, after formatting. The tests trim
    // the text columns but compare the amount in column 5 as it comes, so padding there would
    // count as a difference.
    QString cell(documents::FmDoklady &list, int row, int column, int role = Qt::DisplayRole)
    {
        return list.grid()->model()->index(row, column).data(role).toString();
    }
    // A cell without a brush gives the colour of a default QBrush, which is black, so a missing
    // background cannot pass for one of the expected tints.
    QColor background(documents::FmDoklady &list, int row, int column)
    {
        return list.grid()
            ->model()
            ->index(row, column)
            .data(Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    }
};

TEST_F(FmDokladyTest, RowsNameKindWarehouseAndCounterparty)
{
    // One date for the six documents keeps column 2 constant, while the rows are expected in the
    // order in which the documents are added.
    const Date d = Date::fromYmd(2010, 11, 5);
    addDocument({.druh = 1, .datum = d, .cislo = 1, .idAsk = 2, .idAfm = 5});
    addDocument({.druh = 12, .datum = d, .cislo = 2, .idAskp = 1});
    addDocument({.druh = 3, .datum = d, .cislo = 3, .idStr = 1});
    // No partner name is expected for 99: the counterparty stays blank, and the row is still
    // listed.
    addDocument({.druh = 11, .datum = d, .cislo = 4, .idAfm = 99});
    // An unknown warehouse blanks its own column alone; the cost centre of the same document is
    // still named in column 6.
    addDocument({.druh = 14, .datum = d, .cislo = 5, .idAsk = 77, .idStr = 1});
    // Kind 7 has no name of its own, so the list makes one from the direction and the number:
    // "Neznámý příjem 7". The unknown cost centre 55 leaves the counterparty blank.
    addDocument({.druh = 7, .datum = d, .cislo = 6, .idStr = 55});
    documents::FmDoklady *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), u"Přehled vystavených dokladů"_s);

    struct Expected
    {
        const char16_t *druh, *kind, *warehouse, *counterparty;
    };
    // Long names are cut in the middle of a word: the warehouse after 20 characters ("Sklad s
    // dlouhým jmén") and the counterparty after 30 ("Dodavatel s opravdu velmi dlou"). The
    // counterparty comes from a different field by kind: idAfm for kind 1, idAskp for kind 12,
    // idStr for kinds 3 and 14.
    const Expected rows[] = {
        {u"1", u"Nákup od cizích", u"Sklad s dlouhým jmén", u"Dodavatel s opravdu velmi dlou"},
        {u"12", u"Do jiného skladu", u"Hlavní sklad", u"Hlavní sklad"},
        {u"3", u"Z výroby", u"Hlavní sklad", u"Výroba"},
        {u"11", u"Prodej cizím", u"Hlavní sklad", u""},
        {u"14", u"Režijní materiál", u"", u"Výroba"},
        {u"7", u"Neznámý příjem 7", u"Hlavní sklad", u""},
    };
    // Fatal on purpose: with fewer rows the loop below would ask the model for rows that it does
    // not have.
    ASSERT_EQ(list->grid()->model()->rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(cell(*list, row, 0).trimmed(), QString::fromUtf16(rows[row].druh)) << row;
        EXPECT_EQ(cell(*list, row, 1).trimmed(), QString::fromUtf16(rows[row].kind)) << row;
        EXPECT_EQ(cell(*list, row, 4).trimmed(), QString::fromUtf16(rows[row].warehouse)) << row;
        EXPECT_EQ(cell(*list, row, 6).trimmed(), QString::fromUtf16(rows[row].counterparty)) << row;
        EXPECT_EQ(cell(*list, row, 2).trimmed(), u"05.11.2010"_s) << row;
    }
    const QStringList headers{u"DR"_s,
                              u"Název pohybu"_s,
                              u"Datum"_s,
                              u"Číslo"_s,
                              u"Sklad"_s,
                              u"Částka"_s,
                              u"Název příj./výd."_s};
    // The order of these captions is also the numbering used by cell() throughout the tests, so a
    // moved column shows up here first.
    for (int column = 0; column < headers.size(); ++column)
        EXPECT_EQ(list->grid()->model()->headerData(column, Qt::Horizontal).toString().trimmed(),
                  headers[column]);
    EXPECT_EQ(list->openButton()->text(), u" otevřít"_s);
    EXPECT_EQ(list->openButton()->toolTip(), u"Otevřít doklad"_s);
    EXPECT_EQ(list->printButton()->text(), u" tisk"_s);
    EXPECT_EQ(list->printButton()->toolTip(), u"Tisky "_s);
    // Ids without a record must not raise a box while the list loads. The texts of unexpected
    // boxes are joined into the failure output.
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.boxTexts().join(u'\n').toStdString();
}

TEST_F(FmDokladyTest, ColoursAndAmountByDirectionAndDecimals)
{
    // The two amounts tell rounding from padding. With two decimals 1234567,125 is rounded up to
    // ,13 and 1234,5 is padded to ,50; with three the first keeps ,125 and the second becomes
    // ,500.
    const Date d = Date::fromYmd(2010, 11, 5);
    addDocument({.druh = 1, .datum = d, .cislo = 1, .castka = "1234,5"});
    addDocument({.druh = 11, .datum = d, .cislo = 2, .castka = "1234567,125"});
    struct Case
    {
        int pocdes;
        const char16_t *receipt, *issue;
    };
    const Case cases[] = {{2, u"1 234,50", u"1 234 567,13"}, {3, u"1 234,500", u"1 234 567,125"}};
    for (const Case &c : cases) {
        // The number of decimals is stored before the list is opened, and a fresh list is opened
        // for each case, so the test does not rely on an open list noticing the change.
        setSettings(201011, c.pocdes);
        documents::FmDoklady *list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(cell(*list, 0, 5), QString::fromUtf16(c.receipt)) << c.pocdes;
        EXPECT_EQ(cell(*list, 1, 5), QString::fromUtf16(c.issue)) << c.pocdes;
        // The tint covers the whole row, so the seven columns are checked, not just the amount:
        // green for kind 1, a receipt, and red for kind 11, an issue.
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(background(*list, 0, column), QColor(232, 255, 232));
            EXPECT_EQ(background(*list, 1, column), QColor(255, 232, 232));
        }
        // Without this the next openList() would hand back the same window, still holding the
        // previous number of decimals.
        ASSERT_TRUE(list->releaseForm());
    }
}

TEST_F(FmDokladyTest, KindFilterShowsItsKinds)
{
    // The document number is set equal to the kind, so the numbers from shownNumbers() can be read
    // as the kinds that passed the filter.
    for (int kind : {1, 2, 3, 6, 11, 12, 19})
        addDocument({.druh = kind, .datum = Date::fromYmd(2010, 11, 5), .cislo = kind});
    documents::FmDoklady *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->id_druh(), 0);
    EXPECT_EQ(list->kinds()->currentText(), u"VŠE"_s);
    struct Case
    {
        int filter;
        QList<qint64> shown;
    };
    // The cases run on one list one after the other, which shows that a filter replaces the one
    // before it instead of narrowing it further: after 5 has emptied the list, 0 brings back the
    // seven rows.
    const Case cases[] = {
        {1001, {1, 2, 3, 6}},
        {1002, {11, 12, 19}},
        {2, {2}},
        {12, {12}},
        {5, {}},
        {0, {1, 2, 3, 6, 11, 12, 19}},
        {19, {19}},
    };
    for (const Case &c : cases) {
        list->filtruj(c.filter);
        EXPECT_EQ(shownNumbers(*list), c.shown) << c.filter;
        EXPECT_EQ(list->id_druh(), c.filter);
    }
    // Chosen in the drop-down as a user does: "Z jiného skladu" is the fifth row.
    list->kinds()->setCurrentIndex(4);
    // In Qt setCurrentIndex() does not emit activated(), which stands for a choice by the user, so
    // the signal is sent by hand. Index 4 is the row after "Nákup od cizích" at index 3 and
    // carries filter value 2.
    emit list->kinds()->activated(4);
    EXPECT_EQ(list->id_druh(), 2);
    EXPECT_EQ(shownNumbers(*list), QList<qint64>{2});
    EXPECT_TRUE(list->grid()->hasFocus());
}

TEST_F(FmDokladyTest, HeaderOrdersAndReverses)
{
    // Ids, kinds, dates and numbers each run in a different order, so that no sort can be mistaken
    // for another. The kinds are 11, 1, 3 and 2: sorted as numbers they give 10, 40, 20, 30, while
    // unpadded text would put 11 before 2.
    addDocument({.druh = 11, .datum = Date::fromYmd(2010, 11, 5), .cislo = 30});
    addDocument({.druh = 1, .datum = Date::fromYmd(2010, 11, 20), .cislo = 10});
    addDocument({.druh = 3, .datum = Date::fromYmd(2010, 11, 1), .cislo = 20});
    addDocument({.druh = 2, .datum = Date::fromYmd(2010, 11, 10), .cislo = 40});
    documents::FmDoklady *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shownNumbers(*list), (QList<qint64>{30, 10, 20, 40})); // by id

    struct Case
    {
        const char16_t *tag;
        int column, clicks, filter;
        QList<qint64> shown;
    };
    // Columns 0 and 1 share the tag "druh", so a click on the name orders by the kind's number and
    // not by the alphabet. The last two cases sort under a filter: 1001 drops document 30, the
    // only issue, and 1002 leaves it alone.
    const Case cases[] = {
        {u"druh", 0, 1, 0, {10, 40, 20, 30}},
        {u"druh", 0, 2, 0, {30, 20, 40, 10}},
        {u"druh", 1, 1, 0, {10, 40, 20, 30}},
        {u"datum", 2, 1, 0, {20, 30, 40, 10}},
        {u"datum", 2, 2, 0, {10, 40, 30, 20}},
        {u"cislo", 3, 1, 0, {10, 20, 30, 40}},
        {u"cislo", 3, 2, 0, {40, 30, 20, 10}},
        {u"cislo", 3, 1, 1001, {10, 20, 40}},
        {u"datum", 2, 2, 1002, {30}},
    };
    for (const Case &c : cases) {
        list->filtruj(c.filter);
        // A click on another header first, so that the case's first click sorts ascending.
        if (c.tag == std::u16string_view(u"cislo"))
            list->grid()->reorder(u"datum"_s, 2);
        else
            list->grid()->reorder(u"cislo"_s, 3);
        // The first call for a column sorts ascending and a repeated one turns the order round:
        // "datum" gives 20, 30, 40, 10 after one click and 10, 40, 30, 20 after two.
        for (int click = 0; click < c.clicks; ++click)
            list->grid()->reorder(QString::fromUtf16(c.tag), c.column);
        EXPECT_EQ(shownNumbers(*list), c.shown) << QString::fromUtf16(c.tag).toStdString() << " x"
                                                << c.clicks << " filter " << c.filter;
    }
}

TEST_F(FmDokladyTest, StandsOnTheFirstDocumentOfTheOpenPeriod)
{
    addDocument({.druh = 1, .datum = Date::fromYmd(2010, 10, 30), .cislo = 1});
    // Two documents fall in November. This one has the later date, 2 November against 1 November,
    // but comes first in the list, and the order of the list decides.
    const qint64 second
        = addDocument({.druh = 11, .datum = Date::fromYmd(2010, 11, 2), .cislo = 2});
    addDocument({.druh = 1, .datum = Date::fromYmd(2010, 11, 1), .cislo = 3});
    documents::FmDoklady *list = openList();
    ASSERT_NE(list, nullptr);
    // The cursor and the grid are checked separately, since printing and opening depend on the two
    // agreeing about the current row.
    EXPECT_EQ(list->xpoh()->row().integer(u"id"_s), second);
    EXPECT_EQ(list->grid()->currentIndex().row(), 1);
}

TEST_F(FmDokladyTest, WithoutACurrentRowNothingOpensAndNothingPrints)
{
    // With the forms registered, a window that does not open means that the list never asked for
    // it, not that the registry did not know the name.
    registerDocumentForms();
    addDocument({.druh = 1, .datum = Date::fromYmd(2010, 10, 30), .cislo = 1});
    // December is open and the one document is from October, so the list has a row but none that
    // it can stand on.
    setSettings(201012);
    documents::FmDoklady *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->xpoh()->eof());
    int printed = 0;
    // Replaces the real printing with a counter, which also shows whether printing was reached at
    // all.
    list->printer = [&printed](const QString &, const platform::ReportData &) { ++printed; };

    // The click hands the focus to the grid. A Qt item view that receives focus without a current
    // index picks one itself, so the checks below make sure that neither the cursor nor the grid
    // has moved to a row.
    QTest::mouseClick(list->openButton(), Qt::LeftButton);
    EXPECT_TRUE(list->grid()->hasFocus());
    EXPECT_TRUE(list->xpoh()->eof()) << "the focus made a row current";
    EXPECT_FALSE(list->grid()->currentIndex().isValid());
    list->vyber(true);
    EXPECT_EQ(m_manager->titles(), QStringList{u"Přehled vystavených dokladů"_s});
    EXPECT_TRUE(m_messages.shown().isEmpty());

    QTest::mouseClick(list->printButton(), Qt::LeftButton);
    EXPECT_EQ(printed, 0);
    ASSERT_EQ(m_messages.shown().size(), 1);
    // Without a current row the id is 0, and the print ends with the message about a missing
    // document instead of stopping silently as opening does.
    EXPECT_EQ(m_messages.last().text,
              u"Třída DOKLAD.NACTI: doklad ID = 0 nebyl nalezen v seznamu dokladů."_s);

    // Correction answers differently again: a missing row is refused with the text for a wrong
    // period, and no second window appears.
    list->opravit();
    EXPECT_EQ(m_messages.last().text, PeriodRefusal);
    EXPECT_EQ(m_messages.last().title, u"TAVRO-win"_s);
    EXPECT_EQ(m_manager->titles().size(), 1);
}

TEST_F(FmDokladyTest, CorrectionOnlyInTheOpenOrPreviousPeriodAndNeverForTransfers)
{
    registerDocumentForms();
    struct Case
    {
        int open;
        Date datum;
        int druh;
        int storedPeriod; // 0: the date's
        QString refusal;  // empty: the correction form opens
    };
    // The first two cases cross the end of a year: with 201101 open, December 2010 is the previous
    // period although the numbers differ by 89, and November is already too old. With 201106 open,
    // May and June pass, April and July do not. Kinds 2 and 12 are refused as transfers within
    // those months.
    const Case cases[] = {
        {201101, Date::fromYmd(2010, 12, 15), 1, 0, {}},
        {201101, Date::fromYmd(2010, 11, 30), 1, 0, PeriodRefusal},
        {201101, Date::fromYmd(2011, 1, 31), 14, 0, {}},
        {201106, Date::fromYmd(2011, 5, 10), 11, 0, {}},
        {201106, Date::fromYmd(2011, 4, 30), 11, 0, PeriodRefusal},
        {201106, Date::fromYmd(2011, 7, 1), 1, 0, PeriodRefusal},
        {201106, Date::fromYmd(2011, 6, 3), 2, 0, TransferRefusal},
        {201106, Date::fromYmd(2011, 5, 3), 12, 0, TransferRefusal},
        {201106, Date::fromYmd(2010, 1, 3), 12, 0, PeriodRefusal},
        // The date's period counts, not the stored one.
        {201106, Date::fromYmd(2011, 4, 15), 1, 201106, PeriodRefusal},
        {201106, Date::fromYmd(2011, 6, 15), 1, 201104, {}},
    };
    int number = 100;
    // Each case works with its own settings, a single document and a newly opened list. The order
    // matters: the period is set before the list is opened, and the messages are cleared after the
    // row has been found.
    for (const Case &c : cases) {
        const QString what = c.datum.toIso() + u" kind "_s + QString::number(c.druh);
        setSettings(c.open);
        const qint64 id = addDocument(
            {.druh = c.druh, .datum = c.datum, .cislo = ++number, .obdobi = c.storedPeriod});
        documents::FmDoklady *list = openList();
        ASSERT_NE(list, nullptr);
        // The list opens on the first document of the open period, so a document from another
        // month would not be current without this step.
        ASSERT_NO_FATAL_FAILURE(standOn(*list, id));
        m_messages.clear();
        list->opravit();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(m_messages.shown().isEmpty()) << what.toStdString();
            // Kinds below 10 are receipts, the rest issues. The title joins the document number
            // and, in brackets, its id; the first case has the number 101.
            const QString title = (c.druh < 10 ? u"Oprava příjemky č. "_s : u"Oprava výdejky č. "_s)
                                  + QString::number(number) + u'(' + QString::number(id) + u')';
            // titles() counts from 0 and formAt() from 1, so value(1) and formAt(2) mean the same
            // second window; the list is the first. value() gives an empty text when there is
            // none, so a missing window fails the comparison without reading past the end.
            EXPECT_EQ(m_manager->titles().value(1), title) << what.toStdString();
            auto *opened = qobject_cast<OpenedScreen *>(m_manager->formAt(2));
            ASSERT_NE(opened, nullptr) << what.toStdString();
            EXPECT_EQ(opened->objectName(), u"FMDOKLAD_O"_s);
            EXPECT_EQ(opened->args.id, id);
            EXPECT_EQ(opened->args.par1, c.druh < 10 ? 1 : 2);
        } else {
            ASSERT_EQ(m_messages.shown().size(), 1) << what.toStdString();
            EXPECT_EQ(m_messages.last().text, c.refusal) << what.toStdString();
            EXPECT_EQ(m_manager->titles().size(), 1) << what.toStdString();
            // A refusal has to leave the keyboard in the list, so that the user can go straight on
            // to another row.
            EXPECT_TRUE(list->grid()->hasFocus());
        }
        // Windows are closed before the table is emptied. Otherwise the next case would get the
        // old list back, and the documents of earlier cases would stay in it.
        ASSERT_TRUE(m_manager->releaseAll());
        exec(u"DELETE FROM POHYB"_s);
    }
}

TEST_F(FmDokladyTest, OpensReadOnlyByEveryWay)
{
    // The first document gets id 1, which is relied on below both in the title "Příjemka č.
    // 123(1)" and in the comparison `id == 1`.
    addDocument({.druh = 1, .datum = Date::fromYmd(2010, 11, 5), .cislo = 123});
    const qint64 issue = addDocument({.druh = 13, .datum = Date::fromYmd(2010, 11, 6), .cislo = 7});
    documents::FmDoklady *list = openList();
    ASSERT_NE(list, nullptr);

    // The entry form is not registered: the registry says so itself.
    list->vyber(false);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, u"Neznámý název registrovaného formuláře: FMDOKLAD"_s);
    EXPECT_EQ(m_messages.last().title, u"FRM_REG"_s);
    list->opravit();
    EXPECT_EQ(m_messages.last().text, u"Neznámý název registrovaného formuláře: FMDOKLAD_O"_s);

    registerDocumentForms();
    m_messages.clear();
    const QString receiptTitle = u"Příjemka č. 123(1)"_s;
    const QString issueTitle = u"Výdejka č. 7("_s + QString::number(issue) + u')';
    // Each way is a closure over the same list and runs for a receipt and an issue. A failed
    // ASSERT inside one leaves just the closure; the checks after the call then find no window.
    const std::vector<std::pair<const char *, std::function<void()>>> ways{
        {"button", [&] { QTest::mouseClick(list->openButton(), Qt::LeftButton); }},
        {"Enter in a cell",
         [&] {
             list->grid()->setFocus();
             QTest::keyClick(list->grid(), Qt::Key_Return);
         }},
        {"double click",
         [&] {
             // Item views get their mouse events through the viewport, and visualRect() is in its
             // coordinates, so the click is sent there and not to the grid itself.
             QWidget *view = list->grid()->viewport();
             const QRect cell = list->grid()->visualRect(list->grid()->currentIndex());
             QTest::mouseDClick(view, Qt::LeftButton, {}, cell.center());
         }},
        {"shortcut menu",
         [&] {
             // The menu is built but never shown, as a popup would wait for input; its action is
             // triggered directly. The test owns the menu and deletes it with the pointer.
             std::unique_ptr<QMenu> menu(list->createShortcutMenu());
             const auto actions = menu->actions();
             ASSERT_EQ(actions.size(), 2);
             EXPECT_EQ(actions[0]->text(), u"Otevřít doklad"_s);
             EXPECT_EQ(actions[1]->text(), u"Opravit"_s);
             actions[0]->trigger();
         }},
    };
    for (const auto &[name, way] : ways) {
        for (const auto &[id, title] :
             {std::pair<qint64, QString>{1, receiptTitle}, {issue, issueTitle}}) {
            // Brings the list back to the front, because the window opened in the previous round
            // covered it.
            m_manager->showForm(1);
            ASSERT_NO_FATAL_FAILURE(standOn(*list, id));
            way();
            EXPECT_EQ(m_manager->titles().value(1), title) << name;
            auto *opened = qobject_cast<OpenedScreen *>(m_manager->formAt(2));
            ASSERT_NE(opened, nullptr) << name;
            EXPECT_EQ(opened->objectName(), u"FMDOKLAD"_s);
            EXPECT_EQ(opened->args.id, id);
            EXPECT_EQ(opened->args.par1, id == 1 ? 1 : 2);
            // Frees the second place, so that formAt(2) in the next round can only be the window
            // opened by that round.
            ASSERT_TRUE(opened->releaseForm());
        }
    }
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.boxTexts().join(u'\n').toStdString();
}

TEST_F(FmDokladyTest, PrintsACopyInTheLayoutOfItsDirection)
{
    const qint64 receipt
        = addDocument({.druh = 1, .datum = Date::fromYmd(2010, 11, 5), .cislo = 1});
    const qint64 issue = addDocument({.druh = 11, .datum = Date::fromYmd(2010, 11, 6), .cislo = 2});
    const qint64 gone = addDocument({.druh = 3, .datum = Date::fromYmd(2010, 11, 7), .cislo = 3});
    documents::FmDoklady *list = openList();
    ASSERT_NE(list, nullptr);
    QStringList layouts;
    list->printer
        = [&layouts](const QString &layout, const platform::ReportData &) { layouts << layout; };
    // Deleted after the list was opened, so the row can still be chosen, and the document turns
    // out to be missing only when the print tries to load it.
    exec(u"DELETE FROM POHYB WHERE id = ?"_s, {gone}); // still listed: the list is a snapshot

    struct Case
    {
        qint64 id;
        QString layout; // empty: nothing printed, the missing-document message
    };
    const Case cases[] = {{receipt, u"RPRIJ"_s}, {issue, u"RVYDEJ"_s}, {gone, {}}};
    for (const Case &c : cases) {
        // Both records are emptied for each case; otherwise the layout of the receipt would still
        // be there when the issue is checked.
        layouts.clear();
        m_messages.clear();
        ASSERT_NO_FATAL_FAILURE(standOn(*list, c.id));
        QTest::mouseClick(list->printButton(), Qt::LeftButton);
        if (c.layout.isEmpty()) {
            EXPECT_TRUE(layouts.isEmpty());
            ASSERT_EQ(m_messages.shown().size(), 1);
            EXPECT_EQ(m_messages.last().text,
                      u"Třída DOKLAD.NACTI: doklad ID = "_s + QString::number(c.id)
                          + u" nebyl nalezen v seznamu dokladů."_s);
        } else {
            EXPECT_EQ(layouts, QStringList{c.layout});
            EXPECT_TRUE(m_messages.shown().isEmpty())
                << m_messages.boxTexts().join(u'\n').toStdString();
        }
    }
}

TEST_F(FmDokladyTest, ARefreshTakesTheCorrectedHeaderButNoNewDocuments)
{
    const qint64 id = addDocument(
        {.druh = 1, .datum = Date::fromYmd(2010, 11, 5), .cislo = 1, .idAfm = 5, .castka = "10"});
    addDocument({.druh = 11, .datum = Date::fromYmd(2010, 11, 6), .cislo = 2, .idAfm = 5});
    documents::FmDoklady *list = openList();
    ASSERT_NE(list, nullptr);
    addDocument({.druh = 1, .datum = Date::fromYmd(2010, 11, 7), .cislo = 3}); // saved meanwhile

    // The stored amount counts ten-thousandths: 250000 is shown as 25,00. With kind 3 the
    // counterparty moves from the partner to the cost centre, so column 6 has to change its source
    // and not just its text.
    exec(u"UPDATE POHYB SET druh = 3, id_str = 1, castka = 250000, id_ask = 2 WHERE id = ?"_s,
         {id});
    // The row is refreshed in place. Document 3, saved after the list was opened, stays out, and
    // the cursor stays on the corrected row.
    list->aktualizuj(id);
    EXPECT_EQ(shownNumbers(*list), (QList<qint64>{1, 2}));
    EXPECT_EQ(cell(*list, 0, 0).trimmed(), u"3"_s);
    EXPECT_EQ(cell(*list, 0, 1).trimmed(), u"Z výroby"_s);
    EXPECT_EQ(cell(*list, 0, 4).trimmed(), u"Sklad s dlouhým jmén"_s);
    EXPECT_EQ(cell(*list, 0, 5), u"25,00"_s);
    EXPECT_EQ(cell(*list, 0, 6).trimmed(), u"Výroba"_s);
    EXPECT_EQ(list->xpoh()->row().integer(u"id"_s), id);

    // Names whose records are missing keep the old text.
    exec(u"UPDATE POHYB SET druh = 5, id_str = 99, id_ask = 77 WHERE id = ?"_s, {id});
    list->aktualizuj(id);
    EXPECT_EQ(cell(*list, 0, 1).trimmed(), u"Jiný příjem"_s);
    EXPECT_EQ(cell(*list, 0, 4).trimmed(), u"Sklad s dlouhým jmén"_s);
    EXPECT_EQ(cell(*list, 0, 6).trimmed(), u"Výroba"_s);

    list->aktualizuj(9999); // not listed: only the grid is refreshed
    EXPECT_EQ(shownNumbers(*list), (QList<qint64>{1, 2}));
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.boxTexts().join(u'\n').toStdString();
}

TEST_F(FmDokladyTest, OneWindowAndOnlyUnderItsRight)
{
    // Right 1 is too low: the call gives null, leaves no window behind and shows one message.
    // Right 2 is enough, and a second call then gives the same window instead of another.
    m_right = 1;
    EXPECT_EQ(openList(), nullptr);
    EXPECT_TRUE(m_manager->titles().isEmpty());
    ASSERT_EQ(m_messages.shown().size(), 1);
    m_right = 2;
    m_messages.clear();
    documents::FmDoklady *list = openList();
    ASSERT_NE(list, nullptr) << m_messages.boxTexts().join(u'\n').toStdString();
    EXPECT_EQ(openList(), list);
    EXPECT_EQ(m_manager->titles(), QStringList{documents::FmDoklady::windowTitleText()});
    EXPECT_EQ(m_manager->index(u"Přehled vystavených dokladů"_s), 1);
}

// The toolbar's "doklady" reaches the list through the registry, as the program wires it.
TEST_F(FmDokladyTest, TheToolbarButtonOpensTheList)
{
    addDocument({.druh = 1, .datum = Date::fromYmd(2010, 11, 5), .cislo = 1});
    // The closure copies a plain pointer and does not own the registry, so the opener may be
    // called only while m_registry lives.
    shell::FrmReg *registry = m_registry.get();
    m_manager->tool()->setOpener(
        [registry](const QString &name, const QString &caption, qint64 id, int direction) {
            // An empty caption is passed on as an invalid QVariant, which keeps "no caption" apart
            // from a caption that is an empty text.
            registry->open(name, caption.isEmpty() ? QVariant() : QVariant(caption), id, direction);
        });
    // Has to come before the click: QToolButton ignores click() while it is disabled, and the list
    // would then not open.
    m_manager->setToolbarEnabled(true);
    QToolButton *button = m_manager->tool()->button(u"cmb_doklady"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), u"Přehled dokladů"_s);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(m_manager->titles(), QStringList{u"Přehled vystavených dokladů"_s});
    auto *list = qobject_cast<documents::FmDoklady *>(m_manager->formAt(1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->grid()->model()->rowCount(), 1);
    button->click(); // one window
    EXPECT_EQ(m_manager->count(), 1);
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.boxTexts().join(u'\n').toStdString();
}

} // namespace
} // namespace doctest
