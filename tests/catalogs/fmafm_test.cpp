// The partner directory and editor: the code hand-out, the code moved past other partners'
// codes, the duplicate check on save and on close, retiring and the read-only right.
#include "support/pricelistfixture.h"

#include <catalogs/fmafm.h>
#include <catalogs/fmafm1.h>
#include <platform/cursor.h>
#include <shell/listgrid.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcbx.h>

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using catalogs::FmAfm;
using catalogs::FmAfm1;

namespace pricelisttest {
namespace {

// Drives the real list and editor against the fixture's database. The openers cast what the
// fixture returns, so a form of another type comes back null, and the tests assert on that before
// using it.
class FmAfmTest : public PriceListFixture
{
protected:
    FmAfm *openList() { return qobject_cast<FmAfm *>(open(u"FMAFM"_s)); }
    // The code goes in ahead of the id, the reverse of this helper's own parameters. A negative id
    // opens the partner as one just added.
    FmAfm1 *openEditor(qint64 id, qint64 code)
    {
        return qobject_cast<FmAfm1 *>(open(u"FMAFM1"_s, code, id));
    }
    // Typing replaces the old text because it is selected first. Key clicks alone do not finish
    // the editing, so the signal is emitted by hand to set off what leaving the box does.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        emit box->editingFinished();
    }
    // Reads the table, not the editor's buffer, so it tells whether a save really got through.
    qint64 storedCode(qint64 id)
    {
        return value(u"SELECT kod FROM AFM WHERE id = ?"_s, {id}).toLongLong();
    }
};

// Clicks the list's new button twice per case, so the second code also shows that the first one
// was counted as taken.
TEST_F(FmAfmTest, NewPartnersGetTheNextFreeCode)
{
    struct Case
    {
        const char *name;
        qint64 nextAfm;
        std::vector<qint64> codes; // in entry order
        std::vector<qint64> handedOut;
        qint64 nextAfmAfter;
    };
    // With the setting at 0 the search starts at the first partner's code and the setting stays 0:
    // 5, 6, 8 give 7, then 9. Otherwise it starts at the setting, which ends on the last code
    // given: from 100, with 100 and 101 taken, come 102 and 103. Past 9999999999 it goes on from
    // 1, so 1 and 2 taken give 3 and 4.
    const Case cases[] = {
        {"empty directory", 0, {}, {1, 2}, 0},
        {"from the first partner", 0, {5, 6, 8}, {7, 9}, 0},
        {"from the setting", 100, {100, 101}, {102, 103}, 103},
        {"wrapped at the limit", 9999999999, {1, 2}, {3, 4}, 4},
    };
    standIn(u"FMAFM1"_s);
    for (const Case &c : cases) {
        exec(u"DELETE FROM AFM"_s);
        exec(u"UPDATE NAST SET next_afm = ?"_s, {c.nextAfm});
        for (const qint64 code : c.codes)
            newPartner(code, u"P"_s + QString::number(code));
        FmAfm *list = openList();
        ASSERT_NE(list, nullptr) << c.name;
        for (const qint64 expected : c.handedOut) {
            // Emptied before the click so that entry 0 is the form this click opened; the answer
            // must be waiting before the click asks its question.
            m_opened.clear();
            m_messages.answer(platform::Answer::Yes);
            list->cmdNova->click();
            const qint64 id = lastId(u"AFM"_s);
            EXPECT_EQ(storedCode(id), expected) << c.name;
            ASSERT_EQ(m_opened.size(), 1) << c.name;
            EXPECT_EQ(m_opened[0].caption, QString::number(expected)) << c.name;
            // The minus sign tells the editor that the row is new, which lets it delete the row if
            // the user discards it.
            EXPECT_EQ(m_opened[0].id, -id) << c.name;
        }
        EXPECT_EQ(value(u"SELECT next_afm FROM NAST"_s).toLongLong(), c.nextAfmAfter) << c.name;
        EXPECT_EQ(boxes().last(), u"Založit novou položku do adresáře ?"_s);
        list->releaseForm();
    }
}

// The cases share one editor and run in order. 20 is taken and so is 21, so 22 is kept; 9999999999
// is the last code, so the search wraps to 1, finds it taken and keeps 2.
TEST_F(FmAfmTest, ATypedCodeOfAnotherPartnerMovesToTheNextFree)
{
    newPartner(20, u"Vyřazený s.r.o."_s, true);
    newPartner(21, u"Novák"_s);
    newPartner(9999999999, u"Poslední"_s);
    newPartner(1, u"První"_s);
    const qint64 id = newPartner(30, u"Edited"_s);
    FmAfm1 *editor = openEditor(id, 30);
    ASSERT_NE(editor, nullptr);
    const struct
    {
        const char *typed;
        qint64 kept;
        QStringList shown;
    } cases[] = {
        {"20",
         22,
         {u"Kód je již použit u položek:\rVyřazený s.r.o.\r\rPoužit následující volné číslo."_s}},
        {"30", 30, {}}, // its own saved code
        {"9999999999",
         2,
         {u"Kód je již použit u položek:\rPoslední\r\rPoužit následující volné číslo."_s}},
        {"45", 45, {}},
    };
    for (const auto &c : cases) {
        m_messages.clear();
        type(editor->txtKod, QString::fromUtf8(c.typed));
        // The buffer and the box must agree, or the user would see one code and save another.
        EXPECT_EQ(editor->edited()->buffer().integer(u"kod"_s), c.kept) << c.typed;
        EXPECT_EQ(editor->txtKod->number(), c.kept) << c.typed;
        EXPECT_EQ(boxes(), c.shown) << c.typed;
    }
}

// A code that was free when typed can be taken before the save. The editor then refuses and names
// the holder instead of moving to the next free code.
TEST_F(FmAfmTest, ACodeTakenMeanwhileIsRefusedOnSaveAndOnClose)
{
    const qint64 id = newPartner(10, u"Edited"_s);
    FmAfm1 *editor = openEditor(id, 10);
    ASSERT_NE(editor, nullptr);
    type(editor->txtKod, u"11"_s);
    // Leaves the code box while 11 is still free, so the check made there passes and only the
    // later one can catch the clash.
    editor->boxes.front().second->setFocus();
    newPartner(11, u"Novák"_s); // another workstation, after the code box was left
    const QString refusal = u"Kód '11' je již použit u položek:\rNovák\r"_s;
    m_messages.clear();
    editor->saveButton()->click();
    EXPECT_EQ(boxes(), QStringList{refusal});
    m_messages.clear();
    m_messages.answer(platform::Answer::Yes);
    // Answering Yes tries the save, which is refused, so the form stays open and the stored code
    // is still 10.
    EXPECT_FALSE(editor->releaseForm());
    EXPECT_EQ(boxes(), (QStringList{u"Došlo ke změně dat. Přejete si uložit změny ?"_s, refusal}));
    EXPECT_EQ(storedCode(id), 10);
    // Discarding still closes.
    m_messages.answer(platform::Answer::No);
    EXPECT_TRUE(editor->releaseForm());
    EXPECT_EQ(storedCode(id), 10);
}

// For a new partner the clash is settled on opening: 50 is held by another row, so the editor
// moves to 51 and the setting follows. Discarding deletes the row.
TEST_F(FmAfmTest, ANewPartnerWhoseCodeWasTakenMovesOnAndIsRemovedWhenDiscarded)
{
    exec(u"UPDATE NAST SET next_afm = 50"_s);
    newPartner(50, u"Starý"_s);
    const qint64 id = newPartner(50, QString());
    FmAfm1 *editor = openEditor(-id, 50);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->txtKod->number(), 51);
    EXPECT_EQ(value(u"SELECT next_afm FROM NAST"_s).toLongLong(), 51);
    m_messages.clear();
    m_messages.answer(platform::Answer::No);
    EXPECT_TRUE(editor->releaseForm());
    EXPECT_EQ(value(u"SELECT count(*) FROM AFM WHERE id = ?"_s, {id}).toInt(), 0);
}

TEST_F(FmAfmTest, ReadOnlyRightLeavesListAndEditorUnchangeable)
{
    // The right has to be set before the forms open, since the checks look at their state straight
    // after opening.
    m_rights[FmAfm::Right] = 3;
    newPartner(20, u"Jiný"_s);
    const qint64 id = newPartner(7, u"Novák"_s);
    FmAfm *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->cmdNova->isEnabled());
    EXPECT_FALSE(list->cmdSmazat->isEnabled());
    EXPECT_TRUE(list->cmdTisk->isEnabled());
    FmAfm1 *editor = openEditor(id, 7);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_FALSE(editor->chkVyrazeno->isEnabled());
    EXPECT_TRUE(editor->txtKod->isReadOnly());
    for (const auto &[field, box] : editor->boxes)
        EXPECT_TRUE(box->isReadOnly()) << field.toStdString();
    // setText works on a read-only box, so this gets past the lock. 20 belongs to another partner,
    // so a check that still ran would show a message or change the buffer from 7.
    editor->txtKod->setText(u"20"_s);
    emit editor->txtKod->editingFinished();
    EXPECT_EQ(editor->edited()->buffer().integer(u"kod"_s), 7);
    EXPECT_TRUE(boxes().isEmpty());
    // Nothing was changed, so closing asks no question.
    EXPECT_TRUE(editor->releaseForm());
    EXPECT_TRUE(boxes().isEmpty());
}

// Zeman with code 9 is entered before Adam with code 3, so sorting by name or by code would put
// Adam first.
TEST_F(FmAfmTest, ListShowsEntryOrderAndRetiresOnYes)
{
    exec(u"DELETE FROM AFM"_s);
    newPartner(9, u"Zeman"_s);
    newPartner(3, u"Adam"_s);
    FmAfm *list = openList();
    ASSERT_NE(list, nullptr);
    auto *model = list->grid->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 1).data().toString().trimmed(), u"Zeman"_s);
    EXPECT_EQ(model->index(1, 1).data().toString().trimmed(), u"Adam"_s);
    m_messages.answer(platform::Answer::Yes);
    list->cmdSmazat->click();
    // The first row, Zeman, is marked and not deleted: both rows are still there, giving 1,0 in id
    // order.
    EXPECT_EQ(value(u"SELECT group_concat(vyrazeno) FROM (SELECT vyrazeno FROM AFM ORDER BY id)"_s)
                  .toString(),
              u"1,0"_s);
}

} // namespace
} // namespace pricelisttest
