/*
 * Checks the code lists: the modal pick list behind VxProc::vyber, the editor vx_cis, and the
 * completing of EAN-13 codes. The fixture fills a warehouse table with two rows and installs the
 * pick list in the service object. Modal windows are driven by a callback registered before the
 * call that opens them, and questions are answered from a script queued beforehand. A typed key
 * runs through vlozKey, the key box and keyLeft, which finds the row or offers to add it. Results
 * are read back through a second session.
 */
#include "common/datafolder.h"
#include "common/modalwatch.h"
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/grid/gridmodel.h>
#include <vx_class/grid/vxgrid.h>
#include <vx_class/lists/fm_vyber.h>
#include <vx_class/lists/vx_cis.h>

#include <QPushButton>
#include <QTest>

#include <string>

using namespace Qt::StringLiterals;
using platform::Answer::No;
using platform::Answer::Yes;

// The goods (id first, then the code kod) and the warehouses (id, zkratka, nazev) of a data
// folder open in the service object's session, as a host has them.
class CodeLists : public VxFixture
{
protected:
    void SetUp() override
    {
        VxFixture::SetUp();
        platform::DataSession &session = newSession();
        for (const char *table : {"SKLADY", "ZBOZI"})
            ASSERT_TRUE(session.createTable(*platform::findTable(QString::fromLatin1(table))));
        m_session = &session;
        ASSERT_TRUE(m_vx->use(u"SKLADY"_s, u"SKLADY"_s));
        m_sklady = m_session->cursor(u"SKLADY"_s);
        // The order by code decides what first, next and last mean, and so which grid row holds
        // which warehouse.
        ASSERT_TRUE(m_sklady->setOrder(u"ZKRATKA"_s));
        // HL gets id 1 and PR id 2; the expected values of the tests rely on this.
        for (const auto &[code, name] :
             {std::pair{u"HL"_s, u"Hlavní sklad"_s}, std::pair{u"PR"_s, u"Prodejna"_s}}) {
            platform::Record row = m_sklady->blank();
            row.setText(u"zkratka"_s, code);
            row.setText(u"nazev"_s, name);
            testsupport::insertRow(*m_sklady, row);
        }
        ASSERT_TRUE(m_sklady->first());
        // Registers the window that vyber opens. The registration is static, so TearDown clears it
        // for the tests of other fixtures.
        vx::fm_vyber::install();
    }

    void TearDown() override
    {
        vx::VxProc::setPickList({});
        VxFixture::TearDown();
    }

    // The codes of SKLADY in their order, read afresh.
    QStringList codes()
    {
        QStringList out;
        // A session of its own sees what is really stored, and reading through it does not move
        // m_sklady, whose position the tests check.
        auto other = testsupport::openSession(dataFolder());
        auto opened = other->use(u"s"_s, u"SKLADY"_s, platform::OpenMode::ReadOnly);
        EXPECT_TRUE(opened.ok());
        EXPECT_TRUE(opened.value()->setOrder(u"ZKRATKA"_s));
        // first returns false on an empty table, so the result is then an empty list.
        for (bool more = opened.value()->first(); more; more = opened.value()->next())
            out << opened.value()->row().text(u"zkratka"_s);
        return out;
    }

    platform::DataSession *m_session = nullptr;
    platform::Cursor *m_sklady = nullptr;
};

struct PickCase
{
    const char *name;
    const char *table;
    int row;            // the grid row moved to
    const char *action; // "cm_vyber", "konec", "enter", "double", "esc"
    QVariant expected;  // the id chosen, or false
    // Makes the test framework print the case by its name instead of a dump of the object's bytes.
    friend void PrintTo(const PickCase &c, std::ostream *os) { *os << c.name; }
};

class PickList : public CodeLists, public ::testing::WithParamInterface<PickCase>
{};

TEST_P(PickList, ReturnsTheFirstFieldOfTheChosenRowOrFalse)
{
    const PickCase &c = GetParam();
    ASSERT_TRUE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s)); // empty; and current, to be given back
    QStringList headers;
    // The callback must be registered before vyber is called, since vyber does not return until
    // the window has closed.
    testsupport::onModal(
        u"fm_vyber"_s,
        [&](QWidget *window) {
            auto *list = qobject_cast<vx::fm_vyber *>(window);
            ASSERT_NE(list, nullptr);
            vx::VxGrid *grid = list->grid1;
            for (int i = 0; i < grid->model()->columnCount(); ++i)
                headers << grid->model()->headerData(i, Qt::Horizontal).toString();
            // The empty table has no row to move to, and the button is then pressed without a
            // current row.
            if (grid->model()->rowCount() > c.row)
                grid->setCurrentIndex(grid->model()->index(c.row, 0));
            // Enter, a double click and the button cm_vyber choose the row; Escape and the button
            // konec leave without a choice. Any action other than the three named in the branches
            // is taken as a button's object name.
            const QString action = QString::fromLatin1(c.action);
            if (action == u"enter"_s)
                QTest::keyClick(grid, Qt::Key_Return);
            else if (action == u"double"_s)
                QTest::mouseDClick(grid->viewport(),
                                   Qt::LeftButton,
                                   {},
                                   grid->visualRect(grid->currentIndex()).center());
            else if (action == u"esc"_s)
                QTest::keyClick(list, Qt::Key_Escape);
            else
                list->findChild<QPushButton *>(action)->click();
        },
        QDialog::Rejected);
    // Gives the id of the row, or false when nothing was chosen, so callers must tell false from a
    // number.
    const QVariant chosen = m_vx->vyber(QString::fromLatin1(c.table));
    EXPECT_EQ(chosen, c.expected);
    EXPECT_EQ(headers, QStringList{u"Popis"_s}); // an integer key: only the description
    EXPECT_EQ(m_session->currentAlias(), u"ZBOZI"_s);
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// Grid row 0 is HL with id 1 and row 1 is PR with id 2. The table name is accepted in lower case
// as well.
INSTANTIATE_TEST_SUITE_P(Cases,
                         PickList,
                         ::testing::Values(PickCase{"button", "SKLADY", 1, "cm_vyber", 2},
                                           PickCase{"enter", "sklady", 0, "enter", 1},
                                           PickCase{"double_click", "SKLADY", 1, "double", 2},
                                           PickCase{"konec", "SKLADY", 1, "konec", false},
                                           PickCase{"escape", "SKLADY", 1, "esc", false},
                                           PickCase{"empty_table", "ZBOZI", 0, "cm_vyber", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Both wrong calls return false, like a cancelled choice, but with a message; no window opens and
// the current table stays selected.
TEST_F(CodeLists, VyberOfAWrongArgumentSaysWhy)
{
    EXPECT_EQ(m_vx->vyber(5), QVariant(false));
    EXPECT_EQ(m_vx->vyber(u"CENIK"_s), QVariant(false));
    EXPECT_EQ(m_messages.boxTexts(),
              (QStringList{u"VX.VYBER - Vstupní parametr není string."_s,
                           u"VX.VYBER - Alias: CENIK není otevřeno."_s}));
    EXPECT_EQ(m_session->currentAlias(), u"SKLADY"_s);
}

TEST_F(CodeLists, APickListTakesANewKeyThatHoldsOnlyTheKey)
{
    // Answers the question whether to insert VY, which comes up while the pick list is open.
    m_messages.answer(Yes);
    testsupport::onModal(
        u"fm_vyber"_s,
        [&](QWidget *window) {
            auto *list = qobject_cast<vx::fm_vyber *>(window);
            // Opens the key box for typing; before leaving the test the box must be disabled
            // again.
            list->findChild<QPushButton *>(u"vloz"_s)->click();
            auto *key = list->findChild<vx::MaskBox *>(u"ncislo"_s);
            ASSERT_TRUE(key->isEnabled());
            key->setText(u"VY"_s);
            // Setting the text from code does not send editingFinished, so the signal is sent by
            // hand.
            emit key->editingFinished();
            EXPECT_FALSE(key->isEnabled());
            list->findChild<QPushButton *>(u"cm_vyber"_s)->click();
        },
        QDialog::Rejected);
    // The new row is the third one, so its id is 3, and it is the current row when cm_vyber is
    // pressed.
    EXPECT_EQ(m_vx->vyber(u"SKLADY"_s), QVariant(3));
    EXPECT_EQ(m_messages.boxTexts(), QStringList{u"Vložit položku s označením VY"_s});
    EXPECT_EQ(codes(), (QStringList{u"HL"_s, u"PR"_s, u"VY"_s}));
    ASSERT_TRUE(m_sklady->goTo(3));
    EXPECT_EQ(m_sklady->row().text(u"nazev"_s), QString());
}

// The editor over the warehouses: the code zkratka as the key, the name beside it.
class CodeListEditor : public CodeLists
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp returns just from that function; the macro stops here
        // as well, before a null cursor reaches the editor.
        ASSERT_NO_FATAL_FAILURE(CodeLists::SetUp());
        m_editor.setSource(m_sklady);
        // The column added first supplies the key that typed codes are compared with.
        m_editor.pridejsl(u"zkratka"_s, u"Zkratka"_s, u"XXXXX"_s, 60);
        m_editor.pridejsl(u"nazev"_s, u"Název"_s, u"X"_s.repeated(30), 200);
    }

    void typeKey(const QString &key)
    {
        m_editor.vlozKey();
        auto *box = m_editor.findChild<vx::MaskBox *>(u"ncislo"_s);
        box->setText(key);
        // Called directly in place of the box losing the focus, so the tests do not depend on
        // window activation.
        m_editor.keyLeft();
    }

    vx::vx_cis m_editor;
};

struct KeyCase
{
    const char *name;
    const char *typed;
    // Not to be confused with No, which is a real answer; 0 means that the key was found and no
    // question is expected.
    int answer; // to the insert question; 0 when none is asked
    const char *told;
    const char *codes;    // afterwards, comma-separated
    const char *standsOn; // the code of the current row
};

class CodeListKeys : public CodeListEditor, public ::testing::WithParamInterface<KeyCase>
{};

TEST_P(CodeListKeys, FindOrOfferToAddTheTypedKey)
{
    const KeyCase &c = GetParam();
    // Starting on PR makes the outcomes differ: a found key moves to HL, an added one to the new
    // row, and a declined one must come back to PR.
    ASSERT_TRUE(m_sklady->last()); // stands on PR
    if (c.answer)
        m_messages.answer(c.answer);
    typeKey(QString::fromUtf8(c.typed));
    EXPECT_EQ(m_messages.boxTexts(), QStringList{QString::fromUtf8(c.told)});
    EXPECT_EQ(codes().join(u','), QString::fromUtf8(c.codes));
    EXPECT_EQ(m_sklady->row().text(u"zkratka"_s), QString::fromUtf8(c.standsOn));
    EXPECT_EQ(m_messages.pending(), 0);
}

// In the case "added" the typed " NO " loses its blanks before the question and the insert, and
// the new code sorts between HL and PR.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CodeListKeys,
    ::testing::Values(
        KeyCase{"found", "HL", 0, "Našel jsem.", "HL,PR", "HL"},
        KeyCase{"added", " NO ", Yes, "Vložit položku s označením NO", "HL,NO,PR", "NO"},
        KeyCase{"declined", "NO", No, "Vložit položku s označením NO", "HL,PR", "PR"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CodeListEditor, EditsARowThroughItsFormUnderTheRecordLock)
{
    auto other = testsupport::openSession(dataFolder());
    ASSERT_TRUE(other->use(u"SKLADY"_s, u"SKLADY"_s, platform::OpenMode::Shared));
    int runs = 0;
    // The editor creates its form by class name through this factory, so the factory is a point
    // inside the edit where the lock can be tested. A plain object is enough as the form.
    vx::VxProc::registerClass(u"FMSKLAD_TEST"_s, [&]() -> std::unique_ptr<QObject> {
        ++runs;
        // While the form runs, the row is this editor's alone.
        EXPECT_FALSE(other->lockRecord(u"SKLADY"_s, m_sklady->recno(), platform::LockWait::NoWait));
        return std::make_unique<QObject>();
    });
    m_editor.cform = u"FMSKLAD_TEST"_s;
    ASSERT_TRUE(m_sklady->goTo(2));
    m_editor.opravaRow();
    EXPECT_EQ(runs, 1);
    // Besides proving the release, this call takes the lock for the other session, which keeps it.
    // The last opravaRow below therefore finds row 2 locked, shows the message and does not run
    // the form, so runs stays at 2.
    EXPECT_TRUE(other->lockRecord(u"SKLADY"_s, 2, platform::LockWait::NoWait)); // released

    // A new key goes on to its edit form; a locked row is not edited.
    m_messages.answer(Yes);
    // Adding NO opens the form for the new row at once, which raises runs to 2 and repeats the
    // lock check of the factory.
    typeKey(u"NO"_s);
    EXPECT_EQ(runs, 2);
    ASSERT_TRUE(m_sklady->goTo(2));
    m_editor.opravaRow();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(m_messages.boxTexts().last(),
              u"Nemohl jsem uzamknout záznam v souboru SKLADY.\nPravděpodobně s ním pracuje jiný "
              u"uživatel. Zkuste za chvíli."_s);
}

TEST_F(CodeListEditor, DeletesOnlyOnYesAndHasNothingToDeleteOrEditPastTheEnd)
{
    ASSERT_TRUE(m_sklady->first());
    m_messages.answer(No);
    // Declined, so HL is still there for the next call to delete.
    m_editor.zrusRow();
    m_messages.answer(Yes);
    m_editor.zrusRow();
    EXPECT_EQ(codes(), QStringList{u"PR"_s});
    ASSERT_TRUE(m_sklady->first());
    m_messages.answer(Yes);
    // Deletes PR, the last row, after which the cursor has no row to stand on.
    m_editor.zrusRow();
    EXPECT_TRUE(m_sklady->eof());
    // Past the end both calls give a notice and ask nothing, so no answer is queued for them.
    m_editor.zrusRow();
    m_editor.opravaRow();
    EXPECT_EQ(m_messages.boxTexts(),
              (QStringList{u"Vymazat aktuální položku ?"_s,
                           u"Vymazat aktuální položku ?"_s,
                           u"Vymazat aktuální položku ?"_s,
                           u"Není co mazat !"_s,
                           u"Není co opravovat !"_s}));
    EXPECT_EQ(m_messages.shown()[0].type, 36 + 256); // No preselected
    EXPECT_TRUE(codes().isEmpty());
}

TEST_F(CodeListEditor, PrintsWithItsTableSelectedAndComesBackToTheRow)
{
    ASSERT_TRUE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s));
    ASSERT_TRUE(m_sklady->goTo(2));
    QString selected;
    std::int64_t standing = 0;
    // Stands in for the print and notes what it finds: the list's table selected and the cursor
    // still on row 2.
    m_editor.ctisk = [&] {
        selected = m_session->currentAlias();
        standing = m_sklady->recno();
        // Leaves the cursor on row 1, so the later check of row 2 proves that opisList moved it
        // back.
        m_sklady->first(); // the print walks the list
    };
    m_editor.opisList();
    EXPECT_EQ(selected, u"SKLADY"_s);
    EXPECT_EQ(standing, 2);
    EXPECT_EQ(m_sklady->recno(), 2);
    // ZBOZI was current before the print and has to be current again, or the caller would go on
    // with the wrong table.
    EXPECT_EQ(m_session->currentAlias(), u"ZBOZI"_s);
}

struct EanCase
{
    const char *name;
    const char *code;
    const char *expected;
    bool corrected; // the wait window says so
};

class Ean13 : public VxFixture, public ::testing::WithParamInterface<EanCase>
{};

// The digits are weighted 1 and 3 in turn. For 400638133393 the odd places add up to 20 and the
// even ones to 23, so 20 + 3 * 23 = 89, and 1 is missing to the next ten.
TEST_P(Ean13, CompletesTheCheckDigit)
{
    const EanCase &c = GetParam();
    EXPECT_EQ(m_vx->k_ean13(QString::fromLatin1(c.code)), QString::fromLatin1(c.expected));
    EXPECT_EQ(m_messages.shown().size(), c.corrected ? 1 : 0);
    if (c.corrected) {
        EXPECT_EQ(m_messages.last().text, u"Opravil jsem kontrolní číslici"_s);
    }
}

// A short code is filled with zeros on the right to twelve digits: 859 becomes 859000000000, and
// 17 + 3 * 5 = 32 gives the check digit 8. Blanks around a code are cut without a message. Zeros
// alone or letters give an empty text, also without a message.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Ean13,
    ::testing::Values(EanCase{"twelve_digits", "400638133393", "4006381333931", true},
                      EanCase{"right_check_digit", " 4006381333931 ", "4006381333931", false},
                      EanCase{"wrong_check_digit", "4006381333932", "4006381333931", true},
                      EanCase{"short_padded", "859", "8590000000008", true},
                      EanCase{"zeros", "0000", "", false},
                      EanCase{"letters", "ABC", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CodeLists, AnEanKeyGainsItsCheckDigitBeforeItIsLookedUp)
{
    auto created
        = m_session->createTemp(u"KODY"_s, {{u"ean"_s, 'C', 13, 0}, {u"nazev"_s, 'C', 30, 0}});
    ASSERT_TRUE(created);
    platform::Cursor *codes = created.value();
    platform::Record row = codes->blank();
    // The one stored code, complete with its check digit; the first two typed keys must both lead
    // to it.
    row.setText(u"ean"_s, u"4006381333931"_s);
    ASSERT_TRUE(codes->insert(row));
    vx::vx_cis editor;
    editor.setSource(codes);
    editor.pridejsl(u"ean"_s, u"EAN"_s, u"X"_s.repeated(13), 130);
    struct Typed
    {
        QString key;
        // The wait window is not among the boxes; it is counted apart below, among all messages
        // shown.
        QStringList told; // the boxes of that key
    };
    const Typed typed[]
        = {{u"400638133393"_s, {u"Našel jsem."_s}},  // twelve digits: completed, found
           {u"4006381333932"_s, {u"Našel jsem."_s}}, // a wrong check digit: corrected
           {u"859"_s, {u"Vložit položku s označením 8590000000008"_s}}};
    for (const Typed &t : typed) {
        // Drops the messages of the key before, so the comparison sees those of this key alone.
        m_messages.clear();
        // Needed for 859, which is not in the table: the offer is declined, so no row is added.
        m_messages.answer(No);
        editor.vlozKey();
        editor.findChild<vx::MaskBox *>(u"ncislo"_s)->setText(t.key);
        editor.keyLeft();
        EXPECT_EQ(m_messages.boxTexts(), t.told) << t.key.toStdString();
        const auto waits
            = std::count_if(m_messages.shown().begin(),
                            m_messages.shown().end(),
                            [](const auto &s) { return s.text == u"Doplněno na kód EAN-13"_s; });
        EXPECT_EQ(waits, 1) << t.key.toStdString();
    }
}
