// The program settings: the code rules against the stored items, the code mask after the
// commit, the corrections on leaving a box, the open period and the read-only right.
#include "support/settingsfixture.h"

#include <catalogs/fmnast.h>
#include <shell/shellglobals.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskbox.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;
namespace Answer = platform::Answer;

namespace settingstest {

namespace {

const QString Longer = u"Některé položky v ceníku mají delší kód než je nastaveno."_s;
const QString Letters = u"Některé položky v ceníku mají v kódu písmena."_s;

class FmNastTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // A known starting mask of four digits, in line with the stored ckod_len of 4, so a test
        // can tell whether a save replaced it.
        shell::shellGlobals().ckod_imask = u"9999"_s;
    }
    catalogs::FmNast *openSettings() { return open<catalogs::FmNast>(u"FMNAST"_s); }
    // Null when the field's control is not a line edit, which type() checks before using it.
    QLineEdit *box(catalogs::FmNast &screen, const QString &field)
    {
        return qobject_cast<QLineEdit *>(screen.control(field));
    }
    void type(catalogs::FmNast &screen, const QString &field, const QString &text)
    {
        QLineEdit *edit = box(screen, field);
        ASSERT_NE(edit, nullptr) << field.toStdString();
        // The text is set without key clicks, so textEdited, which setText does not emit, is sent
        // by hand for the screen to notice the change.
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Sends the focus event straight to the control, so the correction on leaving runs at once and
    // does not depend on which window is active.
    void leave(catalogs::FmNast &screen, const QString &field)
    {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(screen.control(field), &out);
    }
    // The field has to be a check box, since the cast is not checked.
    void tick(catalogs::FmNast &screen, const QString &field, bool on)
    {
        static_cast<QCheckBox *>(screen.control(field))->setChecked(on);
    }
};

struct RuleCase
{
    const char *name;
    std::vector<const char *> codes; // in the order entered
    const char *length;
    bool digitsOnly;
    QString message; // empty: saved
    // The mask expected after a save. Rows with a message leave it empty, because the old mask
    // must stay there.
    const char *mask;
};

TEST_F(FmNastTest, CodeRulesAreCheckedAgainstEveryStoredItem)
{
    // Items are checked in the order entered, and on each the length comes before the letters.
    // AB12 breaks both rules at length 3 and reports the length, while A1 before 123456 reports
    // letters, although the second code is too long for 4. A blank does not count as a letter, so
    // 12 3 passes as digits only.
    const RuleCase cases[] = {
        {"longer", {"12", "ABCDE"}, "4", false, Longer, ""},
        {"letters", {"A1"}, "6", true, Letters, ""},
        {"blanks pass", {"12 3", "77"}, "6", true, {}, "999999"},
        {"length first on one item", {"AB12"}, "3", true, Longer, ""},
        {"first item decides", {"A1", "123456"}, "4", true, Letters, ""},
        {"text codes", {"AB-12"}, "6", false, {}, "!!!!!!"},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        exec(u"DELETE FROM CENIK"_s);
        // Put back in every round, because the rows that are saved change these settings.
        exec(u"UPDATE NAST SET ckod_len = 8, ckod_num = 0, cen_cislo = 0"_s);
        int id = 0;
        for (const char *code : c.codes)
            exec(u"INSERT INTO CENIK (id, kod, nazev) VALUES (?, ?, 'x')"_s,
                 {++id, QString::fromLatin1(code)});
        shell::shellGlobals().ckod_imask = u"9999"_s;
        catalogs::FmNast *screen = openSettings();
        ASSERT_NE(screen, nullptr);
        type(*screen, u"ckod_len"_s, QString::fromLatin1(c.length));
        tick(*screen, u"ckod_num"_s, c.digitsOnly);
        m_messages.clear();
        // Only a save that passes the rules gets as far as its question. A refused one stops
        // before it, so no answer is queued.
        if (c.message.isEmpty())
            m_messages.answer(Answer::Yes);
        screen->saveChanges();
        if (c.message.isEmpty()) {
            EXPECT_EQ(m_manager->count(), 0);
            // The second argument fills both places marked %2: cen_cislo is saved with the same
            // value as ckod_num.
            EXPECT_EQ(value(u"SELECT ckod_len || '/' || ckod_num || '/' || cen_cislo FROM NAST"_s)
                          .toString(),
                      u"%1/%2/%2"_s.arg(QString::fromLatin1(c.length)).arg(int(c.digitsOnly)));
            EXPECT_EQ(shell::shellGlobals().ckod_imask, QString::fromLatin1(c.mask));
        } else {
            EXPECT_EQ(m_messages.boxTexts(), QStringList{c.message});
            // The type holds other bits besides the icon; the mask leaves those compared with
            // Stop.
            EXPECT_EQ(m_messages.last().type & 0xf0, platform::Box::Stop);
            // A refused save leaves the screen open with its edits, and neither the table nor the
            // mask has changed.
            EXPECT_EQ(m_manager->count(), 1);
            EXPECT_EQ(value(u"SELECT ckod_len FROM NAST"_s).toInt(), 8);
            EXPECT_EQ(shell::shellGlobals().ckod_imask, u"9999"_s);
            // Declines saving the refused edits, so that releaseAll can close the screen before
            // the next row.
            m_messages.answer(Answer::No);
            ASSERT_TRUE(m_manager->releaseAll());
        }
    }
}

TEST_F(FmNastTest, CodeMaskChangesOnlyWithTheCommittedSave)
{
    catalogs::FmNast *screen = openSettings();
    ASSERT_NE(screen, nullptr);
    type(*screen, u"ckod_len"_s, u"6"_s);
    tick(*screen, u"ckod_num"_s, false);
    m_messages.answer(Answer::No); // declines the save question
    screen->saveChanges();
    // A declined save must leave the mask alone, or codes would be typed by a rule that was never
    // stored.
    EXPECT_EQ(shell::shellGlobals().ckod_imask, u"9999"_s);
    EXPECT_EQ(value(u"SELECT ckod_len FROM NAST"_s).toInt(), 4);

    // The close box saving takes the mask of what it stored.
    m_messages.answer(Answer::Yes);
    screen->subWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
    EXPECT_EQ(value(u"SELECT ckod_len FROM NAST"_s).toInt(), 6);
    // Six free characters: the new length, with digits only switched off.
    EXPECT_EQ(shell::shellGlobals().ckod_imask, u"!!!!!!"_s);
}

TEST_F(FmNastTest, LeavingABoxCorrectsItsValue)
{
    struct Case
    {
        const char *field;
        const char *typed;
        int stored;
        bool message;
    };
    // The code length is held to 3-8 with a message, while the analytic digits, held here between
    // 2 and 4, and the VAT rate are corrected silently.
    const Case cases[] = {
        {"ckod_len", "9", 8, true},
        {"ckod_len", "0", 3, true},
        {"ckod_len", "5", 5, false},
        {"au_pocet", "5", 4, false},
        {"au_pocet", "1", 2, false},
        {"c_saz_dph", "15", 20, false}, // neither sd1 (10) nor sd2 (20): the base rate
        {"c_saz_dph", "10", 10, false},
        {"c_saz_dph", "0", 0, false},
    };
    catalogs::FmNast *screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // The rows share one screen, so each starts from the values the previous ones left.
    for (const Case &c : cases) {
        const QString field = QString::fromLatin1(c.field);
        SCOPED_TRACE(field.toStdString() + " " + c.typed);
        m_messages.clear();
        type(*screen, field, QString::fromLatin1(c.typed));
        // The correction belongs to leaving the box; typing alone does not trigger it.
        leave(*screen, field);
        EXPECT_EQ(static_cast<vx::MaskBox *>(screen->control(field))->number(), c.stored);
        EXPECT_EQ(m_messages.boxTexts(),
                  c.message ? QStringList{u"Je možné nastavit jen hodnotu 3-8"_s} : QStringList{});
    }
    // au_pocet stands at 2 now: five digits, with leading zeros.
    exec(u"UPDATE NAST SET ucet_1 = 504"_s);
    type(*screen, u"au_pocet"_s, u"4"_s);
    leave(*screen, u"au_pocet"_s);
    auto *account = static_cast<vx::MaskBox *>(screen->control(u"ucet_19"_s));
    // The account mask follows au_pocet: three digits plus the 4 just set make seven.
    EXPECT_EQ(account->mask(), u"9999999"_s);
    type(*screen, u"ucet_19"_s, u"0000504"_s);
    EXPECT_EQ(box(*screen, u"ucet_19"_s)->text(), u"0000504"_s);
}

TEST_F(FmNastTest, OpenPeriodRefusesAMonthOutsideTheYear)
{
    catalogs::FmNast *screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // Both ends just outside the range are tried: 13 after December and 00 before January.
    for (const QString &period : {u"2024/13"_s, u"2024/00"_s}) {
        m_messages.clear();
        type(*screen, u"obdobi"_s, period);
        screen->saveChanges();
        EXPECT_EQ(m_messages.boxTexts(), QStringList{u"Období musí mít měsíc 01 až 12."_s})
            << period.toStdString();
        // The refusal comes before anything is written, so the period from the set-up still
        // stands.
        EXPECT_EQ(value(u"SELECT obdobi FROM NAST"_s).toInt(), 201011);
    }
    type(*screen, u"obdobi"_s, u"2024/12"_s);
    m_messages.answer(Answer::Yes);
    screen->saveChanges();
    // The period is stored as year * 100 + month, so 2024/12 becomes 202412. The 7 is the stamp of
    // the user who saved.
    EXPECT_EQ(value(u"SELECT obdobi || '/' || uzivakt FROM NAST"_s).toString(), u"202412/7"_s);
}

TEST_F(FmNastTest, RaisedAnalyticDigitsAskOnClosingUnlessReadOnly)
{
    struct Case
    {
        int right;
        QStringList questions;
        int stored;
    };
    // A stored 0 is below the lowest number of analytic digits and is raised to 2 without any
    // typing. That counts as a change, so closing asks and Yes stores the 2; with the read-only
    // right nothing is asked and the 0 stays.
    const Case cases[] = {
        {2, {u"Došlo ke změně dat. Přejete si uložit změny ?"_s}, 2},
        {3, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.right);
        // The first round stores a 2, so the 0 has to be written again for the second.
        exec(u"UPDATE NAST SET au_pocet = 0"_s);
        m_rights[catalogs::FmNast::Right] = c.right;
        catalogs::FmNast *screen = openSettings();
        ASSERT_NE(screen, nullptr);
        m_messages.clear();
        // An answer is queued only where a question is expected.
        if (!c.questions.isEmpty())
            m_messages.answer(Answer::Yes);
        screen->subWindow()->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_manager->count(), 0);
        EXPECT_EQ(m_messages.boxTexts(), c.questions);
        EXPECT_EQ(value(u"SELECT au_pocet FROM NAST"_s).toInt(), c.stored);
    }
}

TEST_F(FmNastTest, ReadOnlyRightIgnoresEveryChange)
{
    m_rights[catalogs::FmNast::Right] = 3;
    catalogs::FmNast *screen = openSettings();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    EXPECT_TRUE(box(*screen, u"obdobi"_s)->isReadOnly());
    EXPECT_FALSE(screen->control(u"cr_prij"_s)->isEnabled());
    EXPECT_FALSE(screen->control(u"ckod_trid"_s)->isEnabled());
    EXPECT_FALSE(screen->control(u"ckod_num"_s)->isEnabled());
    // Set by either of the two choosers below, so it shows whether a double click got as far as
    // asking for a colour or a file.
    bool asked = false;
    screen->chooseColour = [&](QWidget *, const QColor &) {
        asked = true;
        return QColor(Qt::red);
    };
    screen->chooseExportFile = [&](QWidget *) {
        asked = true;
        return u"/tmp/x.dbf"_s;
    };
    QTest::mouseDClick(screen->control(u"barva_prij"_s), Qt::LeftButton);
    QTest::mouseDClick(screen->control(u"exp_ucto"_s), Qt::LeftButton);
    EXPECT_FALSE(asked);
    // Called directly, past the disabled button, to show that the save itself also does nothing
    // under this right.
    screen->saveChanges();
    EXPECT_TRUE(m_messages.boxTexts().isEmpty());
}

TEST_F(FmNastTest, PathsAndColoursAreChosenByDoubleClick)
{
    exec(u"UPDATE NAST SET exp_ucto = '/data/UC_SKLAD.DBF'"_s);
    catalogs::FmNast *screen = openSettings();
    ASSERT_NE(screen, nullptr);
    QString file;
    // file is captured by reference, so assigning it below changes what the next double click
    // returns. While it is empty the chooser acts as cancelled, and the old path must stay.
    screen->chooseExportFile = [&](QWidget *) { return file; };
    QTest::mouseDClick(screen->control(u"exp_ucto"_s), Qt::LeftButton);
    EXPECT_EQ(box(*screen, u"exp_ucto"_s)->text(), u"/data/UC_SKLAD.DBF"_s); // cancelled
    file = u"/export/UCTO.DBF"_s;
    QTest::mouseDClick(screen->control(u"exp_ucto"_s), Qt::LeftButton);
    EXPECT_EQ(box(*screen, u"exp_ucto"_s)->text(), file);
    // A right click clears the path instead of choosing one.
    QTest::mouseClick(screen->control(u"dzaldata"_s), Qt::RightButton);
    EXPECT_TRUE(box(*screen, u"dzaldata"_s)->text().isEmpty());

    screen->chooseColour = [](QWidget *, const QColor &) { return QColor(10, 20, 30); };
    QTest::mouseDClick(screen->control(u"barva_vyd"_s), Qt::LeftButton);
    m_messages.answer(Answer::Yes);
    screen->saveChanges();
    // The cleared path is saved as an empty text, hence the two slashes in a row. The colour is
    // stored with red in the lowest byte: 10 + 20 * 256 + 30 * 65536 = 1971210.
    EXPECT_EQ(
        value(u"SELECT exp_ucto || '/' || dzaldata || '/' || barva_vyd FROM NAST"_s).toString(),
        u"/export/UCTO.DBF//%1"_s.arg(10 + 20 * 256 + 30 * 65536));
}

} // namespace

} // namespace settingstest
