// The small catalog screens: new rows, delete guards, the copy on page 2, moving, the
// read-only right, the members' own rules and their printouts.
#include "support/settingsfixture.h"

#include <catalogs/fmuskup.h>
#include <catalogs/twopagecatalog.h>
#include <platform/cursor.h>
#include <platform/messages.h>
#include <shell/listgrid.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/vxcombobox.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using catalogs::TwoPageCatalog;
namespace Answer = platform::Answer;

namespace settingstest {

namespace {

// Drives the screens by their own methods and by key events, then checks the stored rows by SQL,
// so what a screen shows and what it wrote are tested apart.
class TwoPageCatalogTest : public SettingsFixture
{
protected:
    TwoPageCatalog *openScreen(const QString &name) { return open<TwoPageCatalog>(name); }
    // Gives nullptr when the field's box is not a line edit; the tests use it without a check, so
    // it is meant for text fields only.
    QLineEdit *text(TwoPageCatalog &screen, const QString &field)
    {
        return qobject_cast<QLineEdit *>(screen.box(field));
    }
    qint64 count(const QString &table)
    {
        return value(u"SELECT count(*) FROM "_s + table).toLongLong();
    }
    // sendEvent delivers the key at once and needs no focus on the grid, so the deletion and its
    // question are over when this returns.
    void pressDelete(TwoPageCatalog &screen)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(screen.grid(), &key);
    }
};

// One screen and the state its new row must have.
struct NewCase
{
    const char *screen;
    const char *table;
    const char *placeholder; // SQL condition the new row meets
    // True when the table has the user and date columns for creation and change, which the test
    // then checks.
    bool stamps;
    // The page shown after newRecord: 0 is the list, 1 is page 2.
    int pageAfter;
};

// Answers the question first with No and then with Yes. Only the second may add a row, and that
// row must carry the placeholder values, the creation stamps of user 7 and empty change stamps.
TEST_F(TwoPageCatalogTest, NewRowHoldsThePlaceholderAndTheCreationStampsOnly)
{
    const NewCase cases[] = {
        {"FMUSKUP",
         "CENIK_U",
         "zkratka = '000' AND nazev = 'Nová položka' AND ucet_1 = 0",
         true,
         1},
        {"FMCRADY", "CRADY", "nazev = 'Nová čís.řada' AND ncislo = 1 AND icislo = 1", true, 0},
        {"FMSTR", "STR", "stred = 0 AND nazev = 'Nová položka'", true, 1},
        {"FMASK", "ASK", "zkratka = '000' AND nazev = 'Nová položka'", true, 1},
        {"FMMENY", "MENY", "nazev = 'Nová položka' AND pomer = 10000 AND kurs = 10000", true, 1},
        {"FMZAK", "UZAKAZ", "zkratka = 'XXX' AND nazev = 'Nová položka'", true, 1},
        {"FMNAST_IMP", "NASTIMP", "nazev = 'Nový import' AND typ = '' AND soub_app = ''", false, 1},
    };
    for (const NewCase &c : cases) {
        SCOPED_TRACE(c.screen);
        const QString table = QString::fromLatin1(c.table);
        TwoPageCatalog *screen = openScreen(QString::fromLatin1(c.screen));
        ASSERT_NE(screen, nullptr);
        // Counted after the opening, because the import screen adds a row of its own when its
        // table is empty.
        const qint64 before = count(table);

        m_messages.answer(Answer::No);
        screen->newRecord();
        EXPECT_EQ(m_messages.last().text, u"Založit nový záznam ?"_s);
        EXPECT_EQ(count(table), before);
        // The page does not depend on the answer: after No the screens already stand on the same
        // page as after Yes.
        EXPECT_EQ(screen->currentPage(), c.pageAfter);

        // Back to the list, so that the next page check proves a change made by the second call
        // and not one left from the first.
        screen->showList();
        m_messages.answer(Answer::Yes);
        screen->newRecord();
        EXPECT_EQ(count(table), before + 1);
        EXPECT_EQ(screen->currentPage(), c.pageAfter);
        const QString where = QString::fromUtf8(c.placeholder);
        // Exactly one match also proves that no row from before already met the condition, which
        // the rowid check below relies on.
        EXPECT_EQ(value(u"SELECT count(*) FROM %1 WHERE %2"_s.arg(table, where)).toInt(), 1);
        if (c.stamps) {
            EXPECT_EQ(value(u"SELECT count(*) FROM %1 WHERE %2 AND uzivzal = 7 AND datzal <> '' "
                            "AND uzivakt = 0 AND datakt = ''"_s.arg(table, where))
                          .toInt(),
                      1);
        }
        // The new row is the current one: page 2 shows it.
        screen->showDetail();
        const platform::Record &row = screen->table()->row();
        // Ties the current record to the new row: its rowid must be that of the row that meets the
        // placeholder condition.
        EXPECT_EQ(value(u"SELECT count(*) FROM %1 WHERE rowid = ? AND %2"_s.arg(table, where),
                        {qint64(row.rowid())})
                      .toInt(),
                  1);
        // Closes the screen, so that nothing of it stays open while the next case works.
        m_manager->releaseAll();
    }
}

// A row to delete and what the screen should say: either refusal or question is filled, and the
// other is empty.
struct GuardCase
{
    const char *screen;
    const char *row;      // the row to delete (condition)
    const char *refusal;  // empty: the question follows
    const char *question; // the question's text
};

// A row in use is refused outright, any other is deleted only after a question. The wording
// differs by screen: the group's question names the id 2 and not the code M, while the order's
// uses the code without its trailing space, so "Z1 " is asked as "Z1 ?".
TEST_F(TwoPageCatalogTest, DeleteGuardsRefuseOrAskTheMembersQuestion)
{
    exec(u"INSERT INTO ASK (id, zkratka, nazev) VALUES (1, 'H', 'Hlavní'), (2, 'D', 'Dílna')"_s);
    // A stock row with zero quantity is enough to count as use of the warehouse.
    exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst) VALUES (1, 5, 0)"_s);
    exec(u"INSERT INTO CRADY (id, nazev) VALUES (3, 'Dodací listy'), (4, 'Stará řada')"_s);
    // Makes series 3 a current one, as series 1 already is from the starting rows; series 4 stays
    // free to delete.
    exec(u"UPDATE NAST SET cr_dl = 3"_s);
    exec(u"INSERT INTO CENIK_U (id, zkratka, nazev) VALUES (1, 'Z', 'Zboží'), (2, 'M', 'Mat')"_s);
    // The item is retired, yet it still blocks the deletion of its group.
    exec(u"INSERT INTO CENIK (id, kod, nazev, id_ucto, vyrazeno) VALUES (1, 'A', 'x', 1, 1)"_s);
    exec(u"INSERT INTO STR (id, stred, nazev) VALUES (1, 15, 'Výroba')"_s);
    exec(u"INSERT INTO UZAKAZ (id, zkratka, nazev) VALUES (1, 'Z1 ', 'Stavba')"_s);
    const GuardCase cases[] = {
        {"FMCRADY", "id = 1", "Číselná řada je aktuální, nelze smazat !", ""},
        {"FMCRADY", "id = 3", "Číselná řada je aktuální, nelze smazat !", ""},
        {"FMCRADY", "id = 4", "", "Vymazat z číselných řad Stará řada ?"},
        {"FMASK", "id = 1", "Stav je použit v nadřazené tabulce", ""},
        {"FMASK", "id = 2", "", "Vymazat z tabulky sklad Dílna ?"},
        {"FMUSKUP", "id = 1", "Úč. skupina je použita v nadřazené tabulce", ""},
        {"FMUSKUP", "id = 2", "", "Vymazat z tabulky skupin 2 ?"},
        {"FMSTR", "id = 1", "", "Vymazat z tabulky středisko 15 ?"},
        {"FMMENY", "id = 2", "", "Vymazat z tabulky měnu EUR ?"},
        {"FMZAK", "id = 1", "", "Vymazat z tabulky zakázku Z1 ?"},
    };
    for (const GuardCase &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.row);
        TwoPageCatalog *screen = openScreen(QString::fromLatin1(c.screen));
        ASSERT_NE(screen, nullptr);
        const QString table = screen->member().table;
        const QString where = QString::fromLatin1(c.row);
        // deleteRecord works on the current row, so the row must be found first; a condition that
        // finds nothing ends the test here.
        ASSERT_TRUE(screen->table()->locate(where).value());
        const QString refusal = QString::fromUtf8(c.refusal);
        m_messages.clear();
        if (refusal.isEmpty()) {
            // No keeps the row; Yes through the Del key of the list removes it.
            m_messages.answer(Answer::No);
            screen->deleteRecord();
            EXPECT_EQ(m_messages.last().text, QString::fromUtf8(c.question));
            EXPECT_EQ(value(u"SELECT count(*) FROM %1 WHERE %2"_s.arg(table, where)).toInt(), 1);
            // After No the same row is still current, so the Del key needs no new search.
            m_messages.answer(Answer::Yes);
            pressDelete(*screen);
            EXPECT_EQ(value(u"SELECT count(*) FROM %1 WHERE %2"_s.arg(table, where)).toInt(), 0);
        } else {
            screen->deleteRecord();
            // One box in total: the refusal must not be followed by the question.
            ASSERT_EQ(m_messages.shown().size(), 1);
            EXPECT_EQ(m_messages.last().text, refusal);
            // Only bits 4 to 7 of the type are compared, so other flags of the box do not matter
            // here.
            EXPECT_EQ(m_messages.last().type & 0xf0, platform::Box::Stop);
            EXPECT_EQ(value(u"SELECT count(*) FROM %1 WHERE %2"_s.arg(table, where)).toInt(), 1);
        }
        m_manager->releaseAll();
    }
}

// Moving to another row throws away what was typed on page 2, and only save writes it. Both ends
// of the table are covered too: previous on Alfa and next on Gama stay where they are.
TEST_F(TwoPageCatalogTest, PageTwoEditsACopyThatOnlyTheSaveWrites)
{
    exec(u"INSERT INTO STR (id, stred, zkratka, nazev) VALUES (1, 10, 'A', 'Alfa'), "
         "(2, 20, 'B', 'Beta'), (3, 30, 'C', 'Gama')"_s);
    TwoPageCatalog *screen = openScreen(u"FMSTR"_s);
    ASSERT_NE(screen, nullptr);
    screen->vyber();
    EXPECT_EQ(text(*screen, u"nazev"_s)->text(), u"Alfa"_s);

    // Previous on the first row keeps it; an edit dropped by next leaves the row as stored.
    screen->previous();
    screen->previous();
    EXPECT_EQ(text(*screen, u"nazev"_s)->text(), u"Alfa"_s);
    text(*screen, u"nazev"_s)->setText(u"Ztraceno"_s);
    screen->next();
    EXPECT_EQ(text(*screen, u"nazev"_s)->text(), u"Beta"_s);
    EXPECT_EQ(value(u"SELECT nazev FROM STR WHERE id = 1"_s).toString(), u"Alfa"_s);
    screen->next();
    // The second call has no row to go to, so Gama stays on the page.
    screen->next();
    EXPECT_EQ(text(*screen, u"nazev"_s)->text(), u"Gama"_s);

    text(*screen, u"nazev"_s)->setText(u"Gama nová"_s);
    static_cast<vx::MaskBox *>(screen->box(u"stred"_s))->setText(u"35"_s);
    screen->save();
    // A successful save returns to the list.
    EXPECT_EQ(screen->currentPage(), 0);
    // The user number 7 in uzivakt shows that saving sets the change stamps, which a new row
    // leaves at 0.
    EXPECT_EQ(
        value(u"SELECT nazev || '/' || stred || '/' || uzivakt FROM STR WHERE id = 3"_s).toString(),
        u"Gama nová/35/7"_s);
    EXPECT_FALSE(value(u"SELECT datakt FROM STR WHERE id = 3"_s).toString().isEmpty());
}

// The field holds values up to 2147483647, the largest signed 32-bit number. 9999999999 is refused
// with a message, nothing is written and page 2 stays open for a correction; the limit itself is
// stored in full.
TEST_F(TwoPageCatalogTest, NumberSeriesRefuseANumberBeyondTheirField)
{
    TwoPageCatalog *screen = openScreen(u"FMCRADY"_s);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->table()->locate(u"id = 1"_s).value());
    screen->vyber();
    static_cast<vx::MaskBox *>(screen->box(u"ncislo"_s))->setText(u"9999999999"_s);
    screen->save();
    EXPECT_TRUE(m_messages.last().text.contains(u"není platné číslo"_s));
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(value(u"SELECT ncislo FROM CRADY WHERE id = 1"_s).toLongLong(), 1001);

    static_cast<vx::MaskBox *>(screen->box(u"ncislo"_s))->setText(u"2147483647"_s);
    // Typed in lower case and stored as PR, so the expected text also covers the upper-casing of
    // the prefix.
    text(*screen, u"prefix"_s)->setText(u"pr"_s);
    screen->save();
    EXPECT_EQ(value(u"SELECT ncislo || prefix FROM CRADY WHERE id = 1"_s).toString(),
              u"2147483647PR"_s);
}

// The methods are called directly, past the disabled buttons, so each of them has to check the
// right itself and do so without showing a message.
TEST_F(TwoPageCatalogTest, ReadOnlyRightShowsAndPrintsButChangesNothing)
{
    // Right 23 belongs to the FMSTR screen, and level 3 allows looking and printing only.
    m_rights[23] = 3;
    exec(u"INSERT INTO STR (id, stred, nazev) VALUES (1, 10, 'Alfa')"_s);
    TwoPageCatalog *screen = openScreen(u"FMSTR"_s);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->newButton()->isEnabled());
    EXPECT_FALSE(screen->deleteButton()->isEnabled());
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    EXPECT_TRUE(screen->printButton()->isEnabled());
    pressDelete(*screen);
    screen->deleteRecord();
    screen->newRecord();
    screen->vyber();
    EXPECT_TRUE(text(*screen, u"nazev"_s)->isReadOnly());
    // Read-only stops the user's typing but not setText, so the box now really differs from the
    // row and save is what has to hold the change back.
    text(*screen, u"nazev"_s)->setText(u"Změna"_s);
    screen->save();
    EXPECT_TRUE(m_messages.shown().isEmpty());
    // group_concat joins the names of all rows, so a single "Alfa" rules out a changed, an added
    // and a removed row in one check.
    EXPECT_EQ(value(u"SELECT group_concat(nazev) FROM STR"_s).toString(), u"Alfa"_s);
    bool printed = false;
    screen->printer = [&](const QString &, const platform::ReportData &) { printed = true; };
    screen->print();
    EXPECT_TRUE(printed);
}

TEST_F(TwoPageCatalogTest, ForbiddenRightDoesNotOpen)
{
    // Right 34 belongs to the currencies screen; level 1 keeps it closed, and the user is told
    // why.
    m_rights[34] = 1;
    EXPECT_EQ(openScreen(u"FMMENY"_s), nullptr);
    EXPECT_EQ(m_messages.last().text, u"Nemáte právo přístupu."_s);
}

// Rates are stored as whole numbers with four decimal places: 10000 stands for 1 and the typed
// 25,5 becomes 255000. Opening the screen over an empty table creates a currency, so there is a
// row to edit.
TEST_F(TwoPageCatalogTest, CurrenciesNeverOpenEmptyAndKeepPositiveRates)
{
    exec(u"DELETE FROM MENY"_s);
    TwoPageCatalog *screen = openScreen(u"FMMENY"_s);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(value(u"SELECT mena || '/' || nazev || '/' || pomer || '/' || kurs || '/' || "
                    "uzivzal FROM MENY"_s)
                  .toString(),
              u"KCZ/Nová měna/10000/10000/7"_s);
    screen->vyber();
    auto *kurs = static_cast<vx::MaskBox *>(screen->box(u"kurs"_s));
    for (const QString &typed : {u"-5"_s, u"0"_s}) {
        // The rate is checked when the box loses focus, so focus goes into it and then on to the
        // name. Both -5 and 0 must give way to the previous 10000.
        kurs->setFocus();
        kurs->setText(typed);
        text(*screen, u"nazev"_s)->setFocus();
        EXPECT_EQ(kurs->number(4), 10000) << typed.toStdString();
    }
    // Here the focus is not moved, so save has to take the value straight from the box.
    kurs->setText(u"25,5"_s);
    text(*screen, u"mena"_s)->setText(u"eur"_s);
    screen->save();
    EXPECT_EQ(value(u"SELECT mena || '/' || kurs FROM MENY"_s).toString(), u"EUR/255000"_s);
}

// The type is an exception to the copy on page 2: choosing it writes to the table at once, while
// the name next to it is still lost without a save. A path chooser that returns an empty text, as
// after a cancel, clears the path.
TEST_F(TwoPageCatalogTest, ImportSettingsTypeIsWrittenAtOnceAndPathClearedByCancel)
{
    TwoPageCatalog *screen = openScreen(u"FMNAST_IMP"_s);
    ASSERT_NE(screen, nullptr);
    // The opening alone has created the first definition, with id 1.
    EXPECT_EQ(value(u"SELECT count(*) || '/' || id FROM NASTIMP"_s).toString(), u"1/1"_s);
    m_messages.answer(Answer::Yes);
    screen->newRecord();
    EXPECT_EQ(value(u"SELECT max(id) FROM NASTIMP"_s).toInt(), 2);

    auto *typ = static_cast<vx::VxComboBox *>(screen->box(u"typ"_s));
    typ->setCurrentIndex(1); // "P"
    text(*screen, u"nazev"_s)->setText(u"Lost name"_s);
    screen->previous(); // leaves page 2 without saving
    // The type P has survived the move to the other row, but "Lost name" has not.
    EXPECT_EQ(value(u"SELECT typ || '/' || nazev FROM NASTIMP WHERE id = 2"_s).toString(),
              u"P/Nový import"_s);

    screen->next();
    QString chosen = u"/opt/import/prijem.exe"_s;
    // Takes the place of the file dialog. It captures chosen by reference, so clearing that
    // variable later turns the second double click into a cancel.
    screen->choosePath = [&](QWidget *) { return chosen; };
    QWidget *path = screen->box(u"soub_app"_s);
    QTest::mouseDClick(path, Qt::LeftButton);
    EXPECT_EQ(text(*screen, u"soub_app"_s)->text(), chosen);
    chosen.clear();
    QTest::mouseDClick(path, Qt::LeftButton);
    EXPECT_EQ(text(*screen, u"soub_app"_s)->text(), QString());
    screen->save();
    EXPECT_EQ(value(u"SELECT typ || '/' || soub_app FROM NASTIMP WHERE id = 2"_s).toString(),
              u"P/"_s);

    // After every definition is gone, the next opening creates another.
    m_manager->releaseAll();
    exec(u"DELETE FROM NASTIMP"_s);
    ASSERT_NE(openScreen(u"FMNAST_IMP"_s), nullptr);
    EXPECT_EQ(count(u"NASTIMP"_s), 1);
}

// The account width is au_pocet plus 3 digits, and opening the screen replaces a stored 0 by 2.
// Account 1234 is therefore shown as 01234 at width 5 and as 0001234 at width 7. The second half
// checks that a group cannot be both an advance and postage.
TEST_F(TwoPageCatalogTest, AccountingGroupsTakeTheAccountWidthAndRefuseBothKinds)
{
    struct Case
    {
        int auPocet;
        int stored;
        const char *shown; // account 1234 in the list
    };
    for (const Case &c : {Case{0, 2, "01234"}, Case{4, 4, "0001234"}}) {
        SCOPED_TRACE(c.auPocet);
        exec(u"DELETE FROM CENIK_U"_s);
        exec(u"INSERT INTO CENIK_U (id, zkratka, nazev, ucet) VALUES (1, 'Z', 'Zboží', 1234)"_s);
        exec(u"UPDATE NAST SET au_pocet = ?"_s, {c.auPocet});
        auto *screen = open<catalogs::FmUskup>(u"FMUSKUP"_s);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(value(u"SELECT au_pocet FROM NAST"_s).toInt(), c.stored);
        EXPECT_EQ(screen->accountDigits(), c.stored + 3);
        // The mask has one nine for each digit, "99999" for a width of 5.
        EXPECT_EQ(static_cast<vx::MaskBox *>(screen->box(u"ucet_19"_s))->mask(),
                  QString(c.stored + 3, u'9'));
        EXPECT_EQ(screen->grid()->model()->index(0, 3).data().toString().trimmed(),
                  QString::fromLatin1(c.shown));
        screen->vyber();
        EXPECT_EQ(text(*screen, u"ucet"_s)->text(), QString::fromLatin1(c.shown));
        m_manager->releaseAll();
    }

    // Works on the row left by the last case of the loop, with au_pocet at 4.
    auto *screen = open<catalogs::FmUskup>(u"FMUSKUP"_s);
    ASSERT_NE(screen, nullptr);
    screen->vyber();
    text(*screen, u"nazev"_s)->setText(u"Zálohy"_s);
    static_cast<QCheckBox *>(screen->box(u"zaloha"_s))->setChecked(true);
    static_cast<QCheckBox *>(screen->box(u"postovne"_s))->setChecked(true);
    screen->save();
    // The refusal keeps page 2 open with everything typed, and the table still has the old name.
    EXPECT_EQ(m_messages.last().text, u"Vyberte buď ZÁLOHA nebo POŠTOVNÉ."_s);
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(value(u"SELECT nazev FROM CENIK_U"_s).toString(), u"Zboží"_s);
    // Clearing one flag is enough: the name and the other flag from the refused attempt are still
    // on the page and go out with this save.
    static_cast<QCheckBox *>(screen->box(u"postovne"_s))->setChecked(false);
    static_cast<QLineEdit *>(screen->box(u"ucet_11"_s))->setText(u"604100"_s);
    screen->save();
    EXPECT_EQ(
        value(u"SELECT nazev || '/' || zaloha || '/' || ucet_11 || '/' || ucet_1 FROM CENIK_U"_s)
            .toString(),
        u"Zálohy/1/604100/0"_s);
}

// A screen, the layout its print button must use and texts that the printout must contain.
struct PrintCase
{
    const char *screen;
    const char *layout;
    std::vector<const char *> expected;
};

// Prints every screen that has a layout through the text output, which needs no PDF, and checks
// that the list stays on the row where it was.
TEST_F(TwoPageCatalogTest, EachPrintButtonPrintsItsLayoutAndKeepsTheCurrentRow)
{
    exec(u"UPDATE FIRMA SET nazev1 = 'Železářství Novák'"_s);
    exec(
        u"INSERT INTO ASK (id, zkratka, nazev) VALUES (1, 'H', 'Hlavní sklad'), (2, 'D', 'Dílna')"_s);
    exec(u"INSERT INTO STR (id, stred, nazev) VALUES (1, 15, 'Výroba')"_s);
    exec(u"INSERT INTO UZAKAZ (id, zkratka, nazev) VALUES (1, 'ZAK1', 'Stavba mostu')"_s);
    exec(u"INSERT INTO CENIK_U (id, zkratka, nazev, ucet) VALUES (1, 'Z', 'Zboží', 13100)"_s);
    const PrintCase cases[] = {
        {"FMUSKUP", "r0uskup", {"ÚČETNÍ SKUPINY", "Zboží", "13100", "Počet řádků: 1"}},
        {"FMCRADY", "r0crady", {"ČÍSELNÉ ŘADY", "Příjemka", "Výdejka", "2001", "Počet řádků: 2"}},
        {"FMSTR", "r0str", {"SEZNAM STŘEDISEK", "Výroba", "15"}},
        {"FMASK", "r0ask", {"SEZNAM SKLADŮ", "Hlavní sklad", "Dílna", "Počet řádků: 2"}},
        {"FMMENY", "r0meny", {"SEZNAM MĚN", "Koruna česká", "EUR", "25,000"}},
        {"FMZAK", "r0zak", {"SEZNAM ZAKÁZEK", "ZAK1", "Stavba mostu"}},
    };
    for (const PrintCase &c : cases) {
        SCOPED_TRACE(c.screen);
        TwoPageCatalog *screen = openScreen(QString::fromLatin1(c.screen));
        ASSERT_NE(screen, nullptr);
        // Away from the first row, so in tables with several rows a printout that moved the cursor
        // would show in the record number.
        screen->table()->last();
        const qint64 current = screen->table()->recno();
        QString printed, layout;
        // Runs inside print, so both variables are filled by the time that call returns.
        screen->printer = [&](const QString &name, const platform::ReportData &data) {
            layout = name;
            printed = printedText(name, data);
        };
        screen->print();
        EXPECT_EQ(layout, QString::fromLatin1(c.layout));
        EXPECT_TRUE(printed.contains(u"Železářství Novák"_s)) << printed.toStdString();
        for (const char *expected : c.expected)
            EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                       << printed.toStdString();
        EXPECT_EQ(screen->table()->recno(), current);
        m_manager->releaseAll();
    }
    TwoPageCatalog *imports = openScreen(u"FMNAST_IMP"_s);
    ASSERT_NE(imports, nullptr);
    // The import settings have no printout, so their button stays disabled even with full rights.
    EXPECT_FALSE(imports->printButton()->isEnabled());
}

} // namespace

} // namespace settingstest

namespace settingstest {

namespace {

// One value typed into a cell of the list's first row and the state of the table afterwards, as
// returned by query.
struct InPlaceCase
{
    const char *screen;
    int column;
    const char *typed;
    const char *stored; // the row afterwards; empty: refused with a message
    const char *query;
};

// Changes in the list skip page 2 and its save, so they are written at once and uzivakt stays 0.
// The cells keep the rules of their field: 12a and 1000 are refused for the number, and usd and p
// are stored in upper case, but the order code ab stays as typed.
TEST_F(TwoPageCatalogTest, ListCellsChangedInPlaceAreWrittenWithoutStamps)
{
    exec(u"INSERT INTO STR (id, stred, nazev) VALUES (1, 10, 'Alfa')"_s);
    exec(u"INSERT INTO UZAKAZ (id, zkratka, nazev) VALUES (1, 'Z1', 'Stavba')"_s);
    exec(u"INSERT INTO NASTIMP (id, nazev) VALUES (1, 'Import')"_s);
    m_rights[23] = 3; // read-only cost centres: nothing is editable
    {
        TwoPageCatalog *screen = openScreen(u"FMSTR"_s);
        ASSERT_NE(screen, nullptr);
        QAbstractItemModel *model = screen->grid()->model();
        EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
        // The model must refuse the write itself, not only report the cell as not editable, since
        // setData can be called without looking at the flags.
        EXPECT_FALSE(model->setData(model->index(0, 2), u"Změna"_s));
        m_manager->releaseAll();
    }
    // Back to the default level, because the FMSTR cases below need an editable list.
    m_rights.clear();
    // The cases share the data and depend on their order: the first sets the number to 25, and the
    // second expects that 25 next to the new name Beta.
    const InPlaceCase cases[] = {
        {"FMSTR", 1, "25", "25|Alfa|0", "SELECT stred || '|' || nazev || '|' || uzivakt FROM STR"},
        {"FMSTR",
         2,
         "Beta",
         "25|Beta|0",
         "SELECT stred || '|' || nazev || '|' || uzivakt FROM STR"},
        {"FMSTR", 1, "12a", "", "SELECT stred || '|' || nazev || '|' || uzivakt FROM STR"},
        {"FMSTR", 1, "1000", "", "SELECT stred || '|' || nazev || '|' || uzivakt FROM STR"},
        {"FMZAK",
         1,
         "ab",
         "ab|Stavba|0",
         "SELECT zkratka || '|' || nazev || '|' || uzivakt FROM UZAKAZ"},
        {"FMMENY", 1, "usd", "USD", "SELECT mena FROM MENY WHERE id = 1"},
        {"FMNAST_IMP", 1, "p", "P|Import", "SELECT typ || '|' || nazev FROM NASTIMP"},
    };
    for (const InPlaceCase &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.typed);
        const QString query = QString::fromLatin1(c.query);
        // Read before the change, so a refused value can be compared with whatever the earlier
        // cases have left.
        const QString before = value(query).toString();
        TwoPageCatalog *screen = openScreen(QString::fromLatin1(c.screen));
        ASSERT_NE(screen, nullptr);
        QAbstractItemModel *model = screen->grid()->model();
        const QModelIndex cell = model->index(0, c.column);
        ASSERT_TRUE(model->flags(cell) & Qt::ItemIsEditable);
        // Column 0 is not editable even with full rights.
        EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        m_messages.clear();
        const bool written = model->setData(cell, QString::fromUtf8(c.typed));
        // Lets queued events run, so that anything the change has posted is done before the
        // messages and the table are checked.
        QCoreApplication::processEvents();
        const QString stored = QString::fromUtf8(c.stored);
        // setData reports the outcome: true for a stored value, false for a refused one, which
        // must also show a message and leave the row as it was.
        EXPECT_EQ(written, !stored.isEmpty());
        if (stored.isEmpty()) {
            EXPECT_TRUE(m_messages.last().text.contains(u"není platné číslo"_s));
            EXPECT_EQ(value(query).toString(), before);
        } else {
            EXPECT_TRUE(m_messages.shown().isEmpty());
            EXPECT_EQ(value(query).toString(), stored);
        }
        m_manager->releaseAll();
    }
}

} // namespace

} // namespace settingstest
