// The users form driven as the administrator uses it, and adding users from two stations.
#include "support/usersfixture.h"

#include <platform/transaction.h>
#include <vx_class/access/fm_uziv.h>
#include <vx_class/access/security.h>
#include <vx_class/access/usersmodel.h>
#include <vx_class/tables/passwordhash.h>
#include <vx_class/tables/userstable.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Stores two users, numbers 1 and 4, opens their table and shows the form over it. The tests lean
// on this order: grid row 0 is user 1 and row 1 is user 4, whose row m_second names.
class UsersForm : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        m_first = addUser({1, u"Správce"_s, vx::PasswordHash::of(u"admin1"_s), {}, false, true});
        // This user has both a hash and a clear password, of different words, so a test can tell
        // which of the two fields leaked or was left behind.
        m_second = addUser({4, u"Novák"_s, vx::PasswordHash::of(u"tajne"_s), u"stare"_s});
        ASSERT_TRUE(m_vx->use(u"UZIVATEL"_s, vx::globals().cAppUziv));
        // The cursor is looked up by alias, so the table has to be opened first.
        m_users = session().cursor(u"UZIVATEL"_s);
        m_form = std::make_unique<vx::fm_uziv>(*m_vx, session(), *m_users, nullptr);
        m_form->show();
    }

    // The key acts on the current cell, so the password cell is made current before Delete is sent
    // to the grid.
    void pressDeleteOnPassword(int row)
    {
        m_form->grid().setCurrentIndex(m_form->model().index(row, vx::UsersModel::Password));
        QTest::keyClick(&m_form->grid(), Qt::Key_Delete);
    }

    std::int64_t m_first = 0, m_second = 0;
    // Not owned here: it comes from session() and is lent to the form and to UsersTable::addUser.
    platform::Cursor *m_users = nullptr;
    std::unique_ptr<vx::fm_uziv> m_form;
};

// Goes through the display text of each cell of both rows, looking for user 4's clear password,
// the word behind the hash and the hash itself. The mask must be the same for both users, so it
// gives no hint of what is stored.
TEST_F(UsersForm, GridNeverShowsAPassword)
{
    const vx::UsersModel &model = m_form->model();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole),
              QVariant(u"  Jméno uživatele"_s));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QString shown = model.data(model.index(row, column)).toString();
            EXPECT_FALSE(shown.contains(u"stare"_s) || shown.contains(u"tajne"_s));
            EXPECT_FALSE(shown.contains(vx::PasswordHash::of(u"tajne"_s)));
        }
        EXPECT_EQ(model.data(model.index(row, vx::UsersModel::Password)),
                  QVariant(u"**********"_s));
    }
}

TEST_F(UsersForm, EveryColumnIsInSightAtTheDesignSize)
{
    // The minimum size is the tightest case. Pending events are then processed so that the layout
    // has settled before anything is measured.
    m_form->resize(m_form->minimumSize());
    QApplication::processEvents();
    const QTableView &grid = m_form->grid();
    const QHeaderView *header = grid.horizontalHeader();
    EXPECT_LE(header->length(), grid.viewport()->width());
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
    for (int column = 0; column < vx::UsersModel::ColumnCount; ++column) {
        const QString caption
            = m_form->model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
            << caption.toStdString();
        // QTableView makes sizeHintForColumn protected while its base class has it public, hence
        // the cast. The call is virtual, so the table's own measure is still the one used.
        EXPECT_GE(header->sectionSize(column),
                  static_cast<const QAbstractItemView &>(grid).sizeHintForColumn(column))
            << caption.toStdString();
    }
}

struct DeleteCase
{
    // Becomes part of the test's name, so it has to be unique in its suite and made of letters,
    // digits and underscores.
    const char *name;
    int answer;
    bool cleared;
};

class DeletePassword : public UsersForm, public ::testing::WithParamInterface<DeleteCase>
{};

// The answer is set before the key press because the question is put and answered while the key is
// being handled. The row is then read back from the table: Yes empties the hash and the clear
// password together, No leaves both filled.
TEST_P(DeletePassword, DelInThePasswordColumnAsksAndBlanksBothFields)
{
    m_messages.answer(GetParam().answer);
    pressDeleteOnPassword(1);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, u"Zrušit heslo u uživatele Novák ?"_s);
    EXPECT_EQ(m_messages.last().type, platform::Box::YesNo | platform::Box::Question);
    EXPECT_EQ(m_messages.last().title, u"Uživatelé"_s);
    const platform::Record stored = row(m_second);
    EXPECT_EQ(stored.text(u"jm_hash"_s).isEmpty(), GetParam().cleared);
    EXPECT_EQ(stored.text(u"jm_heslo"_s).isEmpty(), GetParam().cleared);
}

INSTANTIATE_TEST_SUITE_P(Answers,
                         DeletePassword,
                         ::testing::Values(DeleteCase{"yes", platform::Answer::Yes, true},
                                           DeleteCase{"no", platform::Answer::No, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// User 4 does have a password, so the hash still being there shows that Delete outside the
// password column touched nothing.
TEST_F(UsersForm, DelInAnotherColumnAsksNothing)
{
    m_form->grid().setCurrentIndex(m_form->model().index(1, vx::UsersModel::Number));
    QTest::keyClick(&m_form->grid(), Qt::Key_Delete);
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_FALSE(row(m_second).text(u"jm_hash"_s).isEmpty());
}

struct InsertCase
{
    const char *name;
    int number; // typed over the proposal; -1 keeps the proposal
    // Counted from the two users of the fixture: 3 means the user was added, 2 that the number was
    // refused.
    int expectedRows;
};

class InsertUser : public UsersForm, public ::testing::WithParamInterface<InsertCase>
{};

// Answering Yes enables the number box and the OK button, with the next number proposed: the
// highest one stored is 4, so 5. OK then tries to add the user and disables both controls again,
// whether or not the number was accepted.
TEST_P(InsertUser, InsertProposesTheNextNumberAndAddsOnlyAFreeOne)
{
    const InsertCase &c = GetParam();
    m_messages.answer(platform::Answer::Yes);
    m_form->insertAsked();
    auto *number = m_form->findChild<QSpinBox *>(u"uzivatel"_s);
    auto *ok = m_form->findChild<QPushButton *>(u"ok"_s);
    ASSERT_TRUE(number->isEnabled());
    ASSERT_TRUE(ok->isEnabled());
    EXPECT_EQ(number->value(), 5);
    EXPECT_EQ(m_messages.last().text, u"Vložit nového uživatele ?"_s);
    EXPECT_EQ(m_messages.last().type, platform::Box::YesNo | platform::Box::Question);
    // Zero is a number to be typed here, so the test is for non-negative values and only -1 keeps
    // the proposed 5.
    if (c.number >= 0)
        number->setValue(c.number);
    ok->click();
    EXPECT_FALSE(number->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(m_form->model().rowCount(), c.expectedRows);
    EXPECT_EQ(m_messages.shown().size(), 1); // no message for a refused number
}

// 5 and 17 are free and give a third row, so a gap in the numbering is allowed. 4 already belongs
// to Novák and 0 is not accepted, so both leave two rows.
INSTANTIATE_TEST_SUITE_P(Numbers,
                         InsertUser,
                         ::testing::Values(InsertCase{"proposed", -1, 3},
                                           InsertCase{"another_free", 17, 3},
                                           InsertCase{"taken", 4, 2},
                                           InsertCase{"zero", 0, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// The first Enter only moves the focus from the number to OK, which the unchanged count of 2
// proves. The second presses OK, adds the user and hands the focus back to the grid.
TEST_F(UsersForm, NewNumberIsConfirmedWithEnter)
{
    // QApplication::focusWidget() reports a widget only when its window is active, so the
    // activation has to come before the focus checks.
    QApplication::setActiveWindow(m_form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    m_messages.answer(platform::Answer::Yes);
    m_form->insertAsked();
    auto *number = m_form->findChild<QSpinBox *>(u"uzivatel"_s);
    ASSERT_EQ(QApplication::focusWidget(), number);
    QTest::keyClick(number, Qt::Key_Return);
    auto *ok = m_form->findChild<QPushButton *>(u"ok"_s);
    ASSERT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(m_form->model().rowCount(), 2);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(m_form->model().rowCount(), 3);
    EXPECT_EQ(QApplication::focusWidget(), &m_form->grid());
}

TEST_F(UsersForm, AnsweringNoToInsertEnablesNothing)
{
    m_messages.answer(platform::Answer::No);
    m_form->insertAsked();
    EXPECT_FALSE(m_form->findChild<QSpinBox *>(u"uzivatel"_s)->isEnabled());
}

TEST_F(UsersForm, TwoStationsAddingTheSameNumberGetOneRow)
{
    // The other station's check and insert are one write transaction; ours waits for it and
    // then sees its number.
    auto other = platform::DataSession::open(dataFolder());
    ASSERT_TRUE(other.ok());
    auto otherUsers = other.value()->use(u"UZIVATEL"_s, u"UZIVATEL"_s, platform::OpenMode::Shared);
    ASSERT_TRUE(otherUsers.ok());
    {
        platform::Transaction pending(*other.value());
        platform::Record row = otherUsers.value()->blank();
        row.setInteger(u"jm_cislo"_s, 5);
        ASSERT_TRUE(otherUsers.value()->insert(row).ok());
        // Runs while the other station's 5 is inserted but not committed. The result has to be
        // Locked and not Duplicate, since that insert could still be rolled back. The commit below
        // comes only after this call returns, so the wait must end by itself.
        const auto blocked = vx::UsersTable::addUser(session(), *m_users, 5);
        ASSERT_FALSE(blocked.ok());
        EXPECT_EQ(blocked.error().code, platform::ErrorCode::Locked);
        ASSERT_TRUE(pending.commit().ok());
    }
    // With the other insert committed, the same call gets as far as the number check and finds 5
    // taken. The count afterwards asks the table itself, not the model.
    const auto second = vx::UsersTable::addUser(session(), *m_users, 5);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().code, platform::ErrorCode::Duplicate);
    auto count = session().query(u"SELECT COUNT(*) FROM UZIVATEL WHERE jm_cislo = 5"_s);
    ASSERT_TRUE(count.exec().ok());
    EXPECT_EQ(count.value(0).toInt(), 1);
}

// Each accepted setData is checked by reading the row back from the table, with no separate save
// step. The second half has another session lock the same row: setData then returns false, a Stop
// message appears, and both the table and the grid keep the earlier name.
TEST_F(UsersForm, EditsAreWrittenAtOnceAndALockedRowKeepsItsValue)
{
    vx::UsersModel &model = m_form->model();
    ASSERT_TRUE(model.setData(model.index(1, vx::UsersModel::Name), u"Nováková"_s));
    ASSERT_TRUE(
        model.setData(model.index(1, vx::UsersModel::Retired), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(row(m_second).text(u"jm_uziv"_s), u"Nováková"_s);
    EXPECT_TRUE(row(m_second).logical(u"jm_zrusen"_s));

    auto other = platform::DataSession::open(dataFolder());
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other.value()->use(u"UZIVATEL"_s, u"UZIVATEL"_s, platform::OpenMode::Shared).ok());
    ASSERT_TRUE(
        other.value()->lockRecord(u"UZIVATEL"_s, m_second, platform::LockWait::NoWait).ok());
    EXPECT_FALSE(model.setData(model.index(1, vx::UsersModel::Name), u"Jiný"_s));
    EXPECT_EQ(row(m_second).text(u"jm_uziv"_s), u"Nováková"_s);
    EXPECT_EQ(model.data(model.index(1, vx::UsersModel::Name)), QVariant(u"Nováková"_s));
    EXPECT_EQ(m_messages.last().type, platform::Box::Stop);
}

/// A rights editor standing in for the shell's: it records what the rights object holds.
class RecordingEditor : public QDialog
{
public:
    // Static because the form creates the editor itself and the test has no pointer to it; the
    // values can still be read after the editor is gone.
    static inline int seenUser = 0;
    static inline int seenLevel = 0;
    RecordingEditor()
    {
        // The rights are read in the constructor, so what is recorded is the state the form had
        // prepared before creating the editor.
        vx::Security *security = vx::Security::current();
        seenUser = security->userId();
        seenLevel = security->level(11);
        security->setLevel(11, 3); // changed, never saved
        // Fires once an event loop runs, closing the dialog without anyone having to click.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

// Saves level 2 for user 4, goes back to user 1 and opens the rights from user 4's row. The editor
// must see user 4 with 2, and closing the form must bring back user 1 with the level Forbidden,
// not the saved 2 or the editor's unsaved 3.
TEST_F(UsersForm, RightsButtonLoadsTheChosenUserAndClosingGivesTheLoggedUserBack)
{
    vx::VxProc::registerClass(u"TESTPRAVA"_s, [] { return std::make_unique<RecordingEditor>(); });
    m_form->fmprava = u"TESTPRAVA"_s;
    vx::Security security(*m_vx, 500);
    vx::Security::setCurrent(&security);
    security.setApplication(u"tavro"_s);
    security.setLoggedUser(1);
    // The level is set and saved for whichever user is current, so the switch to 4 comes before
    // them and the switch back to 1 after the save.
    security.setUserId(4);
    security.setLevel(11, 2);
    ASSERT_TRUE(security.saveToMemo()); // user 4 may make receipts
    security.setUserId(1);
    ASSERT_TRUE(security.restoreFromMemo()); // the administrator has never had rights saved

    m_form->grid().setCurrentIndex(m_form->model().index(1, vx::UsersModel::Name));
    m_form->openRights();
    EXPECT_EQ(RecordingEditor::seenUser, 4);
    EXPECT_EQ(RecordingEditor::seenLevel, 2);
    EXPECT_EQ(m_form->pozice, m_second);
    EXPECT_EQ(m_form->grid().currentIndex().row(), 1);

    m_form->reject();
    EXPECT_EQ(security.userId(), 1);
    EXPECT_EQ(security.level(11), vx::Security::Forbidden);
    // The current rights object is a local of this test, so the shared pointer is cleared before
    // that object goes out of scope.
    vx::Security::setCurrent(nullptr);
}

TEST_F(UsersForm, WithoutRightsObjectTheRightsButtonDoesNothing)
{
    vx::Security::setCurrent(nullptr);
    // The static keeps its value between tests; after this reset, 0 means that no editor was
    // created.
    RecordingEditor::seenUser = 0;
    m_form->fmprava = u"TESTPRAVA"_s;
    m_form->grid().setCurrentIndex(m_form->model().index(1, vx::UsersModel::Name));
    m_form->openRights();
    EXPECT_EQ(RecordingEditor::seenUser, 0);
}

TEST_F(UsersForm, UzivateleShowsTheFormAndSelectsTheEarlierAliasAgain)
{
    addUser({9, u"Třetí"_s});
    ASSERT_TRUE(session().use(u"jiny"_s, u"UZIVATEL"_s, platform::OpenMode::Again).ok());
    ASSERT_EQ(session().currentAlias(), u"JINY"_s);
    int rows = 0;
    // Queued beforehand because uzivatele() does not return until its form is closed. The timer
    // fires inside that modal loop, where the active modal widget is the new form and not the
    // fixture's, which was opened with show().
    QTimer::singleShot(0, [&rows] {
        auto *form = qobject_cast<vx::fm_uziv *>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        rows = form->model().rowCount();
        form->findChild<QPushButton *>(u"konec"_s)->click();
    });
    vx::uzivatele(*m_vx, u"ignorovano"_s);
    // The fixture's two users and number 9 added above.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(session().currentAlias(), u"JINY"_s);
}

} // namespace
