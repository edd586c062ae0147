// The own company: the one row in the buffer, its save with stamps, the empty table and the
// read-only right.
#include "support/settingsfixture.h"

#include <catalogs/fminfo.h>
#include <vx_class/buttons/cmdbutton.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;
namespace Answer = platform::Answer;

namespace settingstest {

namespace {

const QString CloseQuestion = u"Došlo ke změně dat. Přejete si uložit změny ?"_s;

class FmInfoTest : public SettingsFixture
{
protected:
    catalogs::FmInfo *openInfo() { return open<catalogs::FmInfo>(u"FMINFO"_s); }
    // setText does not emit textEdited, so the signal is sent by hand to make the change look like
    // the user's typing.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Closes by the window, as the close box does, and then lets the queued events run so that the
    // checks see the finished state.
    void closeWindow(catalogs::FmInfo &screen)
    {
        screen.subWindow()->close();
        QCoreApplication::processEvents();
    }
};

TEST_F(FmInfoTest, SaveWritesTheFirstRowWithTheUpdateStamps)
{
    catalogs::FmInfo *screen = openInfo();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), u"Informace o firmě"_s);
    EXPECT_EQ(screen->box(u"nazev1"_s)->text(), u"Název firmy"_s);
    EXPECT_EQ(screen->box(u"or2"_s)->maxLength(), 40);
    EXPECT_EQ(screen->box(u"ucet3"_s)->toolTip(), u"3. účet firmy"_s);
    type(screen->box(u"nazev1"_s), u"Železářství Novák s.r.o."_s);
    type(screen->box(u"ucet2"_s), u"123-456789/0100"_s);
    // Queued first, because saveChanges asks before it writes.
    m_messages.answer(Answer::Yes);
    screen->saveChanges();
    EXPECT_EQ(m_messages.boxTexts().first(), u"Skutečně chcete uložit provedené změny ?"_s);
    // The 7 at the end is the user's number, stamped into uzivakt by the save.
    EXPECT_EQ(value(u"SELECT nazev1 || '/' || ucet2 || '/' || uzivakt FROM FIRMA"_s).toString(),
              u"Železářství Novák s.r.o./123-456789/0100/7"_s);
    // The existing row was updated; no second one was added.
    EXPECT_EQ(value(u"SELECT count(*) FROM FIRMA"_s).toInt(), 1);
    // A successful save closes the screen.
    EXPECT_EQ(m_manager->count(), 0);
}

// With no row in FIRMA the screen opens empty, and closing asks about saving although nothing was
// typed. Yes inserts the row, No leaves the table empty, and the screen closes either way.
TEST_F(FmInfoTest, AnEmptyTableCountsAsAChangeOnClosing)
{
    struct Case
    {
        int answer;
        int rows;
    };
    for (const Case &c : {Case{Answer::No, 0}, Case{Answer::Yes, 1}}) {
        SCOPED_TRACE(c.answer);
        // Emptied in each round, so that a round does not depend on what the one before it saved.
        exec(u"DELETE FROM FIRMA"_s);
        catalogs::FmInfo *screen = openInfo();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->box(u"nazev1"_s)->text().isEmpty());
        m_messages.clear();
        m_messages.answer(c.answer);
        closeWindow(*screen);
        EXPECT_EQ(m_messages.boxTexts(), QStringList{CloseQuestion});
        EXPECT_EQ(m_manager->count(), 0);
        EXPECT_EQ(value(u"SELECT count(*) FROM FIRMA"_s).toInt(), c.rows);
        // The stamp can be read only where a row was written.
        if (c.rows) {
            EXPECT_EQ(value(u"SELECT uzivakt FROM FIRMA"_s).toInt(), 7);
        }
    }
}

TEST_F(FmInfoTest, ReadOnlyRightLeavesNothingToType)
{
    // Level 3 is the right to read only and has to be set before the screen opens.
    m_rights[catalogs::FmInfo::Right] = 3;
    catalogs::FmInfo *screen = openInfo();
    ASSERT_NE(screen, nullptr);
    for (const QString &field : {u"nazev1"_s, u"ico"_s, u"banka1"_s, u"www"_s})
        EXPECT_TRUE(screen->box(field)->isReadOnly()) << field.toStdString();
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    closeWindow(*screen);
    // Closing asks nothing, as there can be no change to save.
    EXPECT_TRUE(m_messages.boxTexts().isEmpty());
    EXPECT_EQ(m_manager->count(), 0);
}

} // namespace

} // namespace settingstest
