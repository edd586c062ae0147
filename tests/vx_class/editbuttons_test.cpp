// The buttons that edit, insert, print and answer: what they write, what they tell.
#include "support/tablefixture.h"

#include <platform/reportdata.h>
#include <platform/reportrowsource.h>
#include <vx_class/buttons/ciselnik.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/buttons/vxhelp.h>
#include <vx_class/buttons/vxopis.h>
#include <vx_class/buttons/vxoprav.h>
#include <vx_class/buttons/vxuloz.h>
#include <vx_class/buttons/vxvloz.h>
#include <vx_class/buttons/vxzrus.h>
#include <vx_class/controls/maskbox.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Each test starts with two goods, K1 and K2, and m_ids holds their record ids in that order.
class EditButtons : public vxtest::TableFixture
{
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        m_ids = addGoods({{u"K1"_s, u"chléb"_s, 0}, {u"K2"_s, u"mléko"_s, 0}});
    }
    // Removes the records by id and then repositions the cursor, so that a button meets the table
    // as empty and not a cursor left on a removed record.
    void empty()
    {
        for (std::int64_t id : m_ids)
            ASSERT_TRUE(m_goods->remove(id));
        m_goods->first();
    }
    std::vector<std::int64_t> m_ids;
};

TEST_F(EditButtons, EmptyTableIsToldWithEachButtonsOwnText)
{
    empty();
    vx::VxOprav oprav(m_session.get());
    vx::VxOpis opis(m_session.get());
    int printed = 0;
    opis.print = [&](const QString &, const ReportData &) { ++printed; };
    // This form would confirm at once, so an edit that slipped past the empty check could go on to
    // write; the count of 0 at the end guards against that.
    oprav.vxForm = [](Record &) { return 1; };
    oprav.oprav();
    opis.opis();
    EXPECT_EQ(
        m_messages.boxTexts(),
        (QStringList{u"Tabulka neobsahuje záznamy."_s, u"Tabulka neobsahuje žádné záznamy."_s}));
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(m_goods->count(), 0);
}

// The edit has to reread the record, hand a copy of its fields to the form and write them back
// only if the form returns 1. The row is read here before another session changes its code to K2A,
// so finding K2A in the form proves the reread.
TEST_F(EditButtons, EditWritesTheVariablesBackOnlyWhenConfirmed)
{
    vx::VxOprav button(m_session.get());
    ASSERT_TRUE(m_goods->goTo(m_ids[1]));
    // Another station renames the row after this one read it: the form starts from that.
    {
        auto other = DataSession::open(m_dir.path());
        ASSERT_TRUE(other);
        auto cursor = (*other)->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared);
        ASSERT_TRUE(cursor);
        ASSERT_TRUE((*cursor)->goTo(m_ids[1]));
        (*cursor)->edit();
        (*cursor)->buffer().setText(u"nazev"_s, u"mléko"_s);
        (*cursor)->buffer().setText(u"kod"_s, u"K2A"_s);
        ASSERT_TRUE((*cursor)->save());
    }
    // Captured by reference, so one form serves both rounds: 2 cancels and 1 confirms. It changes
    // the name each time, and the first round shows that the change is dropped.
    int answer = 2;
    button.vxForm = [&](Record &variables) {
        EXPECT_EQ(variables.text(u"kod"_s), u"K2A"_s);
        EXPECT_EQ(variables.text(u"nazev"_s), u"mléko"_s);
        variables.setText(u"nazev"_s, u"mléko plnotučné"_s);
        return answer;
    };
    button.oprav();
    ASSERT_TRUE(m_goods->goTo(m_ids[1]));
    EXPECT_EQ(m_goods->row().text(u"nazev"_s), u"mléko"_s);
    answer = 1;
    button.oprav();
    ASSERT_TRUE(m_goods->goTo(m_ids[1]));
    EXPECT_EQ(m_goods->row().text(u"nazev"_s), u"mléko plnotučné"_s);
    // No lock stays behind.
    auto other = DataSession::open(m_dir.path());
    ASSERT_TRUE(other);
    ASSERT_TRUE((*other)->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared));
    // The lock is tried from a separate session, and without waiting, so a lock left by the button
    // fails the test at once instead of stalling it.
    EXPECT_TRUE((*other)->lockRecord(u"ZBOZI"_s, m_ids[1], LockWait::NoWait));
    (*other)->unlockAll();
}

// Opening the bar enables the key box, and leaving the box decides: a known key moves the cursor,
// an unknown one leads to the question and then the form, and an empty one does nothing more. The
// box is disabled again afterwards.
TEST_F(EditButtons, InsertOrFindStandsOnAKnownKeyAndInsertsANewOneAfterTheQuestion)
{
    vx::VxVloz bar(m_session.get());
    bar.vxKlic = u"kod"_s;
    bar.vxMaska = u"XXXXXXXXXX"_s;
    bar.vxText = u"Vložit novou položku ?"_s;
    int forms = 0;
    bar.vxForm = [&](Record &variables) {
        ++forms;
        EXPECT_EQ(variables.text(u"kod"_s), u"K9"_s);
        variables.setText(u"nazev"_s, u"sýr"_s);
        return 1;
    };
    // Starts on K1 so that the move to K2 can be seen.
    ASSERT_TRUE(m_goods->goTo(m_ids[0]));
    QTest::mouseClick(bar.button(), Qt::LeftButton);
    EXPECT_TRUE(bar.ncislo()->isEnabled());
    bar.ncislo()->setText(u"K2"_s);
    bar.klicOpusten();
    EXPECT_EQ(m_goods->recno(), m_ids[1]);
    EXPECT_TRUE(m_messages.boxTexts().isEmpty());
    EXPECT_FALSE(bar.ncislo()->isEnabled());

    bar.otevri();
    bar.ncislo()->setText(u"K9"_s);
    // The answer has to be queued before the box is left, because the question is asked inside
    // that call.
    m_messages.answer(Answer::Yes);
    bar.klicOpusten();
    // The form receives the typed key already filled in and adds the name; its 1 confirms the
    // insert, so the two starting goods become three.
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(m_goods->count(), 3);
    EXPECT_EQ(m_goods->row().text(u"nazev"_s), u"sýr"_s);
    EXPECT_EQ(m_messages.last().text, u"Vložit novou položku ?"_s);
    EXPECT_EQ(m_messages.last().type & Box::DefaultSecond, 0); // Yes preselected

    // Answered No: nothing is inserted and the table is back on its record.
    ASSERT_TRUE(m_goods->goTo(m_ids[0]));
    bar.otevri();
    bar.ncislo()->setText(u"K7"_s);
    m_messages.answer(Answer::No);
    bar.klicOpusten();
    EXPECT_EQ(m_goods->count(), 3);
    EXPECT_EQ(m_goods->recno(), m_ids[0]);

    // An empty key only disables the box.
    bar.otevri();
    bar.ncislo()->clear();
    // Recorded messages pile up over the whole test, so the check compares with the count taken
    // just before.
    const int asked = int(m_messages.shown().size());
    bar.klicOpusten();
    EXPECT_EQ(int(m_messages.shown().size()), asked);
    EXPECT_FALSE(bar.ncislo()->isEnabled());
    // Still the one form from K9: neither the No nor the empty key may open another.
    EXPECT_EQ(forms, 1);
}

TEST_F(EditButtons, ListPrintRunsFromTheFirstRecordAndReturns)
{
    // The list stands in a sub-window of the main window: only the sub-window steps aside.
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *form = new QWidget;
    auto *button = new vx::VxOpis(m_session.get(), u"vx_opis1"_s, form);
    QMdiSubWindow *sub = area->addSubWindow(form);
    main.show();
    sub->show();
    button->vxSestava = u"CISELNIK"_s;
    // Standing on the second record makes both moves visible: the print must see the first one,
    // and afterwards the cursor must be back here.
    ASSERT_TRUE(m_goods->goTo(m_ids[1]));
    QString layout;
    std::int64_t during = -1;
    int rows = 0;
    bool aside = false;
    // The window state and the record are sampled inside the callback, since both are restored by
    // the time opis() returns. Reading the rows here gives 2, so the record that was current does
    // not cut the list short.
    button->print = [&](const QString &name, const ReportData &data) {
        aside = sub->isMinimized() && !main.isMinimized();
        layout = name;
        during = m_goods->recno();
        data.rows->forEachRow([&](const QList<ReportValue> &) {
            ++rows;
            return true;
        });
    };
    button->opis();
    EXPECT_TRUE(aside);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(layout, u"CISELNIK"_s);
    EXPECT_EQ(during, m_ids[0]);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(m_goods->recno(), m_ids[1]);
}

TEST(AnswerButtons, ConfirmAnswersOneAndCancelOrEscapeTwo)
{
    for (const bool escape : {false, true}) {
        QDialog dialog;
        auto *layout = new QHBoxLayout(&dialog);
        auto *uloz = new vx::VxUloz(u"vx_uloz1"_s, &dialog);
        auto *zrus = new vx::VxZrus(u"vx_zrus1"_s, &dialog);
        layout->addWidget(uloz);
        layout->addWidget(zrus);
        int nVolba = 0;
        // Both buttons write to the same variable, so one number tells which answer was given: 1
        // for confirm, 2 for cancel.
        uloz->nVolba = &nVolba;
        zrus->nVolba = &nVolba;
        dialog.show();
        // Qt matches window shortcuts only in the active window, so the dialog is made active
        // before the key is sent.
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(uloz->text(), u"Uložit"_s);
        EXPECT_EQ(zrus->text(), u"Zrušit"_s);
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(uloz, Qt::LeftButton);
        EXPECT_EQ(nVolba, escape ? 2 : 1);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(CodeListBar, CarriesItsPartsWithoutTabStops)
{
    vx::Ciselnik bar;
    struct Part
    {
        const char *name;
        const char *tip;
        bool tabStop;
    };
    // Only Tbox2 may be reached with Tab; the other parts must stay out of the tab order.
    const Part parts[] = {
        {"Cmdbutton1", "Setřídit podle abecedy.", false},
        {"Cmdbutton2", "Setřídit podle čísel.", false},
        {"Tbox1", "Číslo položky pro hledání nebo zavedení nové položky.", false},
        {"Tbox2", "Název položky", true},
        {"Cmdbutton4", "Zrušit položku.", false},
        {"Image1", "Nová položka - zadejte nové číslo do pole vpravo od této pomůcky.", false},
    };
    for (const Part &part : parts) {
        auto *widget = bar.findChild<QWidget *>(QString::fromUtf8(part.name));
        ASSERT_NE(widget, nullptr) << part.name;
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(part.tip)) << part.name;
        // Focus policies are combined flags, and StrongFocus contains the Tab bit too, so the bit
        // is tested instead of comparing the whole policy.
        EXPECT_EQ(bool(widget->focusPolicy() & Qt::TabFocus), part.tabStop) << part.name;
    }
    EXPECT_EQ(bar.number()->text(), u"0"_s);
    EXPECT_EQ(bar.number()->mask(), u"99999"_s);
    ASSERT_NE(bar.findChild<QPushButton *>(u"Cmdrunbutton1"_s), nullptr);

    vx::VxHelp help;
    EXPECT_TRUE(help.text().isEmpty());
    EXPECT_EQ(help.toolTip(), u"Zobrazí nápovědu."_s);
    EXPECT_EQ(help.focusPolicy(), Qt::NoFocus);
    int opened = 0;
    // The opener is shared by all help buttons. It is cleared right after the click because this
    // lambda refers to a local variable and must not outlive the test.
    vx::VxHelp::opener() = [&] { ++opened; };
    QTest::mouseClick(&help, Qt::LeftButton);
    vx::VxHelp::opener() = {};
    EXPECT_EQ(opened, 1);
}

} // namespace
