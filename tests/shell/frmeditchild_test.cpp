// The record editor driven through its widgets: save, discard, close, and another user's
// change met at the write.
#include "support/formfixture.h"

#include <platform/cursor.h>
#include <platform/date.h>
#include <platform/transaction.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/core/errorlog.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

#include <QComboBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;
using formtest::TestEditor;

namespace {

// The three questions are compared letter by letter with the shown boxes. The save button asks the
// first and the cancel button the second. The third comes when the window is closed from outside
// the form: by its close box, the toolbar or the shutdown.
const QString SaveQuestion = u"Skutečně chcete uložit provedené změny ?"_s;
const QString CancelQuestion = u"Uzavírám formulář. Chcete zrušit změny?"_s;
const QString CloseQuestion = u"Došlo ke změně dat. Přejete si uložit změny ?"_s;

// Scripts the answers to the message boxes in advance, works the editor through mouse and keyboard
// events, and checks the row in the table afterwards.
class EditorTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // K1 carries a purchase price of 120000 in raw units. K2 is inserted right after it, and
        // later tests count on its id being m_id + 1.
        m_id = addItem(u"K1"_s, u"chléb"_s, 120000);
        addItem(u"K2"_s, u"cibule"_s);
    }
    // The script records other kinds of messages as well, so they are filtered out and the result
    // lines up with boxTexts.
    QStringList boxTitles() const
    {
        QStringList titles;
        for (const auto &shown : m_messages.shown())
            if (shown.kind == ScriptedMessages::Kind::Box)
                titles << shown.title;
        return titles;
    }
    void click(vx::CmdButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    std::int64_t m_id = 0;
};

TEST_F(EditorTest, OpensOnceByItsTitleAndSavesTheTypedValuesWithStamps)
{
    TestEditor *editor = openEditor(m_id, u"  K1 "_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"Ceníková položka č. K1(%1)"_s.arg(m_id));
    EXPECT_EQ(editor->txtNazev->text(), u"chléb"_s);
    // The title is built from the trimmed caption, so "  K1 " and "K1" give the same one and the
    // second opening returns the editor already open.
    EXPECT_EQ(openEditor(m_id, u"K1"_s), editor);
    EXPECT_EQ(m_manager->titles(), QStringList{editor->windowTitle()});

    type(editor->txtNazev, u"chléb žitný"_s);
    // Typed with a decimal comma. The column keeps four decimal places as a whole number, so 12,50
    // is stored as 125000.
    type(editor->txtCena, u"12,50"_s);
    m_messages.answer(Answer::Yes);
    click(editor->saveButton());

    EXPECT_EQ(m_messages.boxTexts(), QStringList{SaveQuestion});
    EXPECT_EQ(boxTitles(), QStringList{u"Uložení dat"_s});
    const Record row = stored(m_id);
    EXPECT_EQ(row.text(u"nazev"_s), u"chléb žitný"_s);
    EXPECT_EQ(row.raw(u"cena"_s).toLongLong(), 125000);
    // The save also stamps the row with the current user's number, 7 in this fixture, and with the
    // time of the change.
    EXPECT_EQ(row.integer(u"uzivakt"_s), 7);
    EXPECT_FALSE(row.dateTime(u"datakt"_s).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
    EXPECT_TRUE(m_manager->titles().isEmpty());
    EXPECT_FALSE(m_manager->tool()->findChild<QWidget *>(u"cmdCloseActive"_s)->isEnabled());
}

TEST_F(EditorTest, NothingChangedClosesWithoutAQuestion)
{
    // Runs the same steps for both buttons through pointers to member functions; the editor is
    // opened anew each time because the click closes it.
    for (auto pick : {&TestEditor::saveButton, &TestEditor::cancelButton}) {
        TestEditor *editor = openEditor(m_id, u"K1"_s);
        ASSERT_NE(editor, nullptr);
        click((editor->*pick)());
        QCoreApplication::processEvents();
        EXPECT_EQ(m_manager->count(), 0);
    }
    EXPECT_TRUE(m_messages.boxTexts().isEmpty());
}

// A read-only editor can never have changes, so cancelling it must close the window without a
// question.
TEST_F(EditorTest, ReadOnlyEditorTakesNoTypingAndHasNoSave)
{
    TestEditor *editor = openEditor(m_id, u"K1"_s);
    ASSERT_NE(editor, nullptr);
    editor->setReadOnly(true);
    type(editor->txtNazev, u"jiný"_s);
    EXPECT_EQ(editor->txtNazev->text(), u"chléb"_s);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    click(editor->cancelButton());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
    EXPECT_TRUE(m_messages.boxTexts().isEmpty());
}

// Goes through the refusals in turn: No to saving, Cancel to closing, then No to closing. The
// first two must leave the window and the typed text as they were.
TEST_F(EditorTest, SaveAnsweredNoKeepsTheEditsAndTheCloseBoxThenAsks)
{
    TestEditor *editor = openEditor(m_id, u"K1"_s);
    ASSERT_NE(editor, nullptr);
    type(editor->txtNazev, u"rohlík"_s);
    m_messages.answer(Answer::No);
    click(editor->saveButton());
    EXPECT_EQ(m_manager->count(), 1);
    EXPECT_EQ(editor->txtNazev->text(), u"rohlík"_s);

    // The close box: Cancel keeps everything, No discards and closes.
    m_messages.answer(Answer::Cancel);
    editor->subWindow()->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_manager->count(), 1);
    // Looks at the record buffer and not the text field, to show that the refused close did not
    // throw away the pending values behind the form.
    EXPECT_EQ(editor->items()->buffer().text(u"nazev"_s), u"rohlík"_s);

    m_messages.answer(Answer::No);
    editor->subWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
    EXPECT_EQ(m_messages.boxTexts(), (QStringList{SaveQuestion, CloseQuestion, CloseQuestion}));
    // Answering No to the closing question drops the edits, so the stored name is still the
    // original one.
    EXPECT_EQ(stored(m_id).text(u"nazev"_s), u"chléb"_s);
}

TEST_F(EditorTest, ToolbarCloseAndShutdownAnsweredCancelKeepTheEditor)
{
    TestEditor *editor = openEditor(m_id, u"K1"_s);
    ASSERT_NE(editor, nullptr);
    type(editor->txtNazev, u"rohlík"_s);
    // Two answers are queued, one for the toolbar's close button and one for releaseAll; they are
    // used up in that order.
    m_messages.answer(Answer::Cancel).answer(Answer::Cancel);
    QTest::mouseClick(m_manager->tool()->findChild<QWidget *>(u"cmdCloseActive"_s), Qt::LeftButton);
    EXPECT_EQ(m_manager->count(), 1);
    // A refusal from one window makes releaseAll report false, which lets the caller abandon the
    // shutdown.
    EXPECT_FALSE(m_manager->releaseAll());
    EXPECT_EQ(m_manager->count(), 1);

    m_messages.answer(Answer::Yes);
    EXPECT_TRUE(m_manager->releaseAll());
    // The same call succeeds once the user agrees to save, and by then the edit has been written.
    EXPECT_EQ(stored(m_id).text(u"nazev"_s), u"rohlík"_s);
    EXPECT_EQ(m_messages.boxTexts(), (QStringList{CloseQuestion, CloseQuestion, CloseQuestion}));
}

// A negative id tells the editor that the list has just inserted this row for it. Cancelling
// changes then removes the row, while closing an untouched form leaves it.
TEST_F(EditorTest, CancellingARowTheListMadeRemovesItButClosingUnchangedKeepsIt)
{
    const std::int64_t fresh = addItem(u"NEW"_s, u""_s);
    TestEditor *editor = openEditor(-fresh, u"Nová položka"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"Ceníková položka č. Nová položka(%1)"_s.arg(fresh));
    click(editor->cancelButton()); // unchanged: no question, the row stays
    QCoreApplication::processEvents();
    // The helper gives a record with row id 0 when nothing is found, so an equal id proves that
    // the row is still there.
    EXPECT_EQ(stored(fresh).rowid(), fresh);

    editor = openEditor(-fresh, u"Nová položka"_s);
    ASSERT_NE(editor, nullptr);
    type(editor->txtNazev, u"pokus"_s);
    m_messages.answer(Answer::No); // the cancel question answered No: nothing happens
    click(editor->cancelButton());
    EXPECT_EQ(m_manager->count(), 1);
    m_messages.answer(Answer::Yes);
    click(editor->cancelButton());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
    // Row id 0: the confirmed cancel took away the row itself and not merely the typed name.
    EXPECT_EQ(stored(fresh).rowid(), 0);
    EXPECT_EQ(m_messages.boxTexts(), (QStringList{CancelQuestion, CancelQuestion}));
}

// Another session changes the row meanwhile, as posting does: a field the editor never shows,
// and the stamps of the other user.
class ConflictTest : public EditorTest
{
protected:
    // Plays the other user between the opening of the editor and its save. The change touches the
    // purchase price, which the editor does not show, so a test can see whether a save overwrites
    // columns its user never edited.
    void changeMeanwhile()
    {
        // Kept as a member so that the session stays open after this method; one test starts a
        // transaction on it later.
        m_other = otherSession();
        auto cursor = m_other->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared);
        ASSERT_TRUE(cursor);
        ASSERT_TRUE((*cursor)->goTo(m_id));
        (*cursor)->edit();
        (*cursor)->buffer().setRaw(u"nakup"_s, QVariant::fromValue<qint64>(990000));
        (*cursor)->buffer().setInteger(u"uzivakt"_s, 3);
        (*cursor)->buffer().setDateTime(u"datakt"_s,
                                        DateTime(QDateTime(QDate(2024, 5, 6), QTime(14, 5, 9))));
        ASSERT_TRUE((*cursor)->save());
    }
    // User number 3 appears by name, and of the stamp 6 May 2024 14:05:09 the text gives the time
    // alone. Both values must match those written by changeMeanwhile.
    QString conflictText() const
    {
        return u"Data byla mezitím změněna uživatelem: Novák\rTato aktualizace byla provedena: "
               "14:05:09\r\rUložit přesto Vaše změny ?\r"_s;
    }
    std::unique_ptr<DataSession> m_other;
};

TEST_F(ConflictTest, YesWritesOnlyTheUsersFieldsOverTheOtherChange)
{
    TestEditor *editor = openEditor(m_id, u"K1"_s);
    ASSERT_NE(editor, nullptr);
    type(editor->txtNazev, u"chléb tmavý"_s);
    changeMeanwhile();
    // The first Yes confirms the save, the second answers the conflict question that appears when
    // the write meets the changed row.
    m_messages.answer(Answer::Yes).answer(Answer::Yes);
    click(editor->saveButton());

    EXPECT_EQ(m_messages.boxTexts(), (QStringList{SaveQuestion, conflictText()}));
    EXPECT_EQ(boxTitles(), (QStringList{u"Uložení dat"_s, u"Konflikt při ukládání"_s}));
    const Record row = stored(m_id);
    EXPECT_EQ(row.text(u"nazev"_s), u"chléb tmavý"_s);
    EXPECT_EQ(row.raw(u"nakup"_s).toLongLong(), 990000); // the other change stays
    // The stamp is the editor's user again, since this save is now the latest change of the row.
    EXPECT_EQ(row.integer(u"uzivakt"_s), 7);
    EXPECT_TRUE(editor->byloUlozeno());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
}

// Yes to saving but No to the conflict: the other user's row stays as it is, stamp 3 included, and
// the editor closes without having saved.
TEST_F(ConflictTest, NoDiscardsTheEditsAndCloses)
{
    TestEditor *editor = openEditor(m_id, u"K1"_s);
    ASSERT_NE(editor, nullptr);
    type(editor->txtNazev, u"chléb tmavý"_s);
    changeMeanwhile();
    m_messages.answer(Answer::Yes).answer(Answer::No);
    QPointer<TestEditor> watch(editor);
    click(editor->saveButton());
    // Asked before events are processed, because the closing that follows may delete the editor.
    EXPECT_FALSE(editor->byloUlozeno());
    const Record row = stored(m_id);
    EXPECT_EQ(row.text(u"nazev"_s), u"chléb"_s);
    EXPECT_EQ(row.integer(u"uzivakt"_s), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
}

TEST_F(ConflictTest, AFailedForcedWriteKeepsTheWindowAndTheEdits)
{
    // A service object, so that the failure reaches the log as well as the user.
    QTemporaryDir logFolder;
    // Sends the error log to a temporary folder. That folder is declared before the service object
    // and so outlives it.
    vx::globals().workFolder = logFolder.path();
    vx::VxProc service;
    TestEditor *editor = openEditor(m_id, u"K1"_s);
    ASSERT_NE(editor, nullptr);
    type(editor->txtNazev, u"chléb tmavý"_s);
    changeMeanwhile();
    // While the user reads the question, another writer holds the database.
    std::unique_ptr<Transaction> blocker;
    // The hook runs when the conflict box comes up, after the clash was found and before the
    // forced write. A lock taken earlier could have failed the first attempt instead, and the
    // conflict question would not have been reached.
    m_messages.onBox(u"Konflikt při ukládání"_s, [&] {
        blocker = std::make_unique<Transaction>(*m_other);
        ASSERT_TRUE(blocker->isActive());
    });
    m_messages.answer(Answer::Yes).answer(Answer::Yes);
    click(editor->saveButton());

    // Three boxes: the save question, the conflict question and the failure notice, which must
    // come as a stop message.
    ASSERT_EQ(m_messages.boxTexts().size(), 3);
    EXPECT_TRUE(m_messages.boxTexts().at(2).startsWith(
        u"Změny se nepodařilo uložit. Zkuste to za chvíli."_s));
    EXPECT_EQ(m_messages.last().type, Box::Stop);
    EXPECT_FALSE(editor->byloUlozeno());
    // The editor neither counts as saved nor agrees to end, so the window stays and the typed name
    // can be tried again.
    EXPECT_FALSE(editor->ukoncitForm());
    EXPECT_EQ(m_manager->count(), 1);
    EXPECT_EQ(editor->txtNazev->text(), u"chléb tmavý"_s);
    QFile log(service.log().path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains(u"Chyba:    0 - Změny se nepodařilo uložit. Zkuste to za chvíli."_s));
    // Destroying the transaction ends it and frees the database for the second attempt.
    blocker.reset();

    // Once the other writer is done, saving again writes the edits over the stored row.
    m_messages.answer(Answer::Yes);
    click(editor->saveButton());
    const Record row = stored(m_id);
    EXPECT_EQ(row.text(u"nazev"_s), u"chléb tmavý"_s);
    // The other user's purchase price survives this second save too, as the edits cover the name
    // alone.
    EXPECT_EQ(row.raw(u"nakup"_s).toLongLong(), 990000);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
    vx::globals() = vx::Globals{};
}

// A new item is given the key of an existing one. After confirmation the typed values go into the
// row that holds the key, and no row is inserted.
TEST_F(EditorTest, DuplicateKeyMergesIntoTheRowHoldingTheKeyOnly)
{
    // K2 is remembered in full, so that a merge landing on the wrong row would be noticed.
    const Record second = stored(m_id + 1);
    // Id 0 means there is no row yet, unlike the negative id of a row already made by the list.
    TestEditor *editor = openEditor(0, u"Nová položka"_s);
    ASSERT_NE(editor, nullptr);
    // An order other than the key's must not lead the merge to another row.
    ASSERT_TRUE(editor->items()->setOrder(u"NAZEV"_s));
    type(editor->txtKod, u"K1"_s);
    type(editor->txtNazev, u"chléb nový"_s);
    {
        // The holder of the key carries another user's stamps.
        auto other = otherSession();
        auto cursor = other->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared);
        ASSERT_TRUE(cursor && (*cursor)->goTo(m_id));
        (*cursor)->edit();
        (*cursor)->buffer().setInteger(u"uzivakt"_s, 3);
        ASSERT_TRUE((*cursor)->save());
    }
    // One Yes for the save question and one for merging into the row that Novák is named as having
    // entered first.
    m_messages.answer(Answer::Yes).answer(Answer::Yes);
    click(editor->saveButton());

    ASSERT_EQ(m_messages.boxTexts().size(), 2);
    EXPECT_TRUE(m_messages.boxTexts().at(1).startsWith(
        u"Uživatel: Novák vložil tuto položku před Vámi.\rTato aktualizace byla provedena: "_s));
    const Record row = stored(m_id);
    EXPECT_EQ(row.text(u"nazev"_s), u"chléb nový"_s);
    EXPECT_EQ(row.raw(u"nakup"_s).toLongLong(), 120000); // empty values do not overwrite
    EXPECT_EQ(row.integer(u"uzivakt"_s), 7);
    EXPECT_TRUE(stored(m_id + 1).sameValues(second));
    // Ids are handed out in sequence here, so an inserted row would have turned up at m_id + 2.
    EXPECT_EQ(stored(m_id + 2).rowid(), 0); // nothing inserted
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
}

// Unlike a new item, K2 already has a row of its own, so taking over K1's key would leave two rows
// for one item. The save is refused outright with no offer to merge.
TEST_F(EditorTest, ExistingRecordGivenAnotherRecordsKeyIsRefusedAndKeptOpen)
{
    const std::int64_t second = m_id + 1;
    const Record before = stored(m_id);
    TestEditor *editor = openEditor(second, u"K2"_s);
    ASSERT_NE(editor, nullptr);
    type(editor->txtKod, u"K1"_s);
    type(editor->txtNazev, u"cibule bílá"_s);
    // One answer is enough: the box about the duplicate key reports the refusal and leaves nothing
    // to decide.
    m_messages.answer(Answer::Yes);
    click(editor->saveButton());
    ASSERT_EQ(m_messages.boxTexts().size(), 2);
    EXPECT_TRUE(m_messages.boxTexts().at(1).contains(u"Záznam se stejným klíčem již existuje."_s));
    // Both rows are checked: K1 is unchanged in every value and K2 still has its old key, while
    // the form keeps what was typed.
    EXPECT_TRUE(stored(m_id).sameValues(before));
    EXPECT_EQ(stored(second).text(u"kod"_s), u"K2"_s);
    EXPECT_EQ(m_manager->count(), 1);
    EXPECT_EQ(editor->txtKod->text(), u"K1"_s);
    EXPECT_EQ(editor->txtNazev->text(), u"cibule bílá"_s);
}

// With the row gone, the save has nothing to update. It must report this and keep the edits, and
// must not insert the row again under the old id.
TEST_F(ConflictTest, RowDeletedMeanwhileKeepsTheEditsWithoutReusingItsId)
{
    TestEditor *editor = openEditor(m_id, u"K1"_s);
    ASSERT_NE(editor, nullptr);
    type(editor->txtNazev, u"chléb tmavý"_s);
    {
        // The other session lives in this block alone, so it is closed again before the editor
        // tries to save.
        auto other = otherSession();
        auto cursor = other->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared);
        ASSERT_TRUE(cursor && (*cursor)->goTo(m_id));
        ASSERT_TRUE((*cursor)->removeCurrent());
    }
    m_messages.answer(Answer::Yes);
    click(editor->saveButton());
    ASSERT_EQ(m_messages.boxTexts().size(), 2);
    EXPECT_TRUE(m_messages.boxTexts().at(1).contains(u"smazal jiný uživatel"_s));
    EXPECT_EQ(m_manager->count(), 1);
    EXPECT_EQ(editor->txtNazev->text(), u"chléb tmavý"_s);
    EXPECT_EQ(stored(m_id).rowid(), 0);
    // Cancelling then leaves nothing behind.
    m_messages.answer(Answer::Yes);
    click(editor->cancelButton());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
    // Confirming the cancel closes the editor, and its clean-up must cope with the missing row
    // without bringing it back.
    EXPECT_EQ(stored(m_id).rowid(), 0);
}

} // namespace
