// The administrator's screen: the shown setting, the button's rule, the switch and its refusals.
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/scriptedmessages.h>
#include <shell/fmadmin.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/mainwindow.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives each test a fresh container in a temporary folder with the starting rows, one stock row
// and the administrator's screen registered. The session m_data belongs to the test, separate from
// the form's own session(), which lets a test play a second workstation.
class AdminScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        model::registerSchema();
        platform::SessionOptions options;
        options.createContainer = true;
        auto session = platform::DataSession::open(m_dir.path(), options);
        ASSERT_TRUE(session.ok()) << session.error().text.toStdString();
        m_data = std::move(session).value();
        // The tables must exist before the starting rows and the stock row can be written.
        for (const platform::TableDef *table : model::containerTables())
            ASSERT_TRUE(m_data->createTable(*table).ok()) << table->name.toStdString();
        ASSERT_TRUE(model::VymazData::writeStartingRows(*m_data).ok());
        // The amount 101235 ends in digits that rounding to two places removes, giving 101200, so
        // a test can tell whether the switch ran.
        ASSERT_TRUE(m_data->exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES "
                                 u"(1, 1, 10000, 101235)"_s));
        m_main = std::make_unique<shell::MainWindow>();
        shell::FrmAdmin::Hooks hooks;
        hooks.userNumber = [] { return 1; };
        // The hook reads m_right at each call, so a test can change right 41 after SetUp; other
        // rights answer 2.
        hooks.right = [this](int number) { return number == 41 ? m_right : 2; };
        m_manager = new shell::FrmAdmin(*m_main, *m_main->mdiArea(), m_dir.path(), hooks);
        m_registry = std::make_unique<shell::FrmReg>(*m_manager);
        shell::FMADMIN::registerIn(*m_registry);
    }
    void TearDown() override
    {
        // The reverse of the order of creation: the registry refers to the manager, the manager to
        // the main window, and the session closes while its temporary folder still exists.
        m_registry.reset();
        m_main.reset();
        m_data.reset();
    }
    shell::FMADMIN *open(int pocdesNak)
    {
        // The setting is written before the form opens, because the form shows the value it finds
        // then. The result is null when the open is refused, so callers assert on it.
        EXPECT_TRUE(m_data->exec(u"UPDATE NAST SET pocdes_nak = ?"_s, {pocdesNak}));
        return dynamic_cast<shell::FMADMIN *>(m_registry->open(u"FMADMIN"_s));
    }
    qint64 scalar(const QString &sql)
    {
        platform::Query query = m_data->query(sql);
        EXPECT_TRUE(query.exec().ok());
        // Without a row the result is -1, which no test expects, and the value is taken before
        // finish() ends the query.
        const qint64 value = query.next().value() ? query.value(0).toLongLong() : -1;
        query.finish();
        return value;
    }

    QTemporaryDir m_dir;
    platform::ScriptedMessages m_messages;
    platform::MessagesScope m_scope{m_messages};
    std::unique_ptr<platform::DataSession> m_data;
    std::unique_ptr<shell::MainWindow> m_main;
    shell::FrmAdmin *m_manager = nullptr;
    std::unique_ptr<shell::FrmReg> m_registry;
    int m_right = 2;
};

// One stored setting, the option expected at opening and the clicks that follow.
struct ChoiceCase
{
    int stored;
    bool twoChosen;
    // Clicks in turn: true for "2 des. místa", false for "3 des. místa"; the button after each.
    std::vector<std::pair<bool, bool>> clicks;
};

class AdminChoice : public AdminScreen, public ::testing::WithParamInterface<ChoiceCase>
{};

TEST_P(AdminChoice, ShowsTheSettingAndEnablesTheButtonOnlyForAnotherValue)
{
    const ChoiceCase &c = GetParam();
    shell::FMADMIN *form = open(c.stored);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Administrátorské činnosti"_s);
    EXPECT_EQ(form->txtAktualni->text(), QString::number(c.stored));
    EXPECT_EQ(form->opt2->isChecked(), c.twoChosen);
    EXPECT_FALSE(form->cmdNastavit->isEnabled());
    // Showing the setting must not leave its table open in either session.
    EXPECT_FALSE(m_data->isOpen(u"NAST"_s) || form->session().isOpen(u"NAST"_s));
    // The clicks run on one form, so each expected state builds on the click before it.
    for (const auto &[two, enabled] : c.clicks) {
        (two ? form->opt2 : form->opt3)->click();
        EXPECT_EQ(form->cmdNastavit->isEnabled(), enabled);
    }
}

// With 2 stored, choosing 3 enables the button and going back to 2 disables it. With 4 stored
// neither option matches, so both clicks leave it enabled.
INSTANTIATE_TEST_SUITE_P(Cases,
                         AdminChoice,
                         ::testing::Values(ChoiceCase{2, true, {{false, true}, {true, false}}},
                                           ChoiceCase{3, false, {{true, true}, {false, false}}},
                                           ChoiceCase{4, false, {{true, true}, {false, true}}}));

// Answers the same question first with No, then with Yes, on one open form.
TEST_F(AdminScreen, SwitchesAfterTheQuestionAndNoChangesNothing)
{
    shell::FMADMIN *form = open(3);
    ASSERT_NE(form, nullptr);
    form->opt2->click();
    // The answer is queued before the click because the question is asked while click() is still
    // running.
    m_messages.answer(platform::Answer::No);
    form->cmdNastavit->click();
    EXPECT_EQ(m_messages.boxTexts(),
              QStringList{u"Změnit evidenci ve skladu na 2 desetinná místa?\n\nČástky dokladů a "
                          u"stavů na skladě budou zaokrouhleny.\nAkce je nevratná, doporučuji "
                          u"zazálohovat.\n\nP O K R A Č O V A T ?"_s});
    EXPECT_EQ(scalar(u"SELECT castka FROM STAV"_s), 101235);
    // After No, as after Yes below, the form must not keep the stock table open.
    EXPECT_FALSE(form->session().isOpen(u"STAV"_s));

    m_messages.clear();
    m_messages.answer(platform::Answer::Yes);
    form->cmdNastavit->click();
    EXPECT_EQ(m_messages.boxTexts().last(),
              u"Nastavení na zvolený počet des.míst bylo provedeno."_s);
    EXPECT_EQ(scalar(u"SELECT castka FROM STAV"_s), 101200);
    EXPECT_EQ(scalar(u"SELECT pocdes_nak FROM NAST"_s), 2);
    EXPECT_EQ(form->txtAktualni->text(), u"2"_s);
    // The stored value now equals the chosen one, so by the rule for another value the button is
    // disabled again.
    EXPECT_FALSE(form->cmdNastavit->isEnabled());
    EXPECT_FALSE(form->session().isOpen(u"STAV"_s));
}

// Covers two refusals: a table held elsewhere stops the switch after the question, and a missing
// right stops the screen from opening.
TEST_F(AdminScreen, IsRefusedWhileAnotherWorkstationHoldsATableAndWithoutTheRight)
{
    shell::FMADMIN *form = open(3);
    ASSERT_NE(form, nullptr);
    form->opt2->click();
    // Even a shared open by the test's session is enough to block the change.
    ASSERT_TRUE(m_data->use(u"STAV"_s, u"STAV"_s, platform::OpenMode::Shared));
    m_messages.answer(platform::Answer::Yes);
    form->cmdNastavit->click();
    EXPECT_TRUE(m_messages.boxTexts().last().startsWith(u"Změna nebyla provedena."_s));
    m_data->close(u"STAV"_s);
    // Neither the amounts nor the setting may change, so a refused switch leaves no half-done
    // state.
    EXPECT_EQ(scalar(u"SELECT castka FROM STAV"_s), 101235);
    EXPECT_EQ(scalar(u"SELECT pocdes_nak FROM NAST"_s), 3);
    EXPECT_EQ(form->txtAktualni->text(), u"3"_s);

    ASSERT_TRUE(form->releaseForm());
    // With right 41 at 1 instead of 2 the open returns null and shows just the one refusal box.
    m_right = 1;
    m_messages.clear();
    EXPECT_EQ(m_registry->open(u"FMADMIN"_s), nullptr);
    EXPECT_EQ(m_messages.boxTexts(), QStringList{u"Nemáte právo přístupu."_s});
}

} // namespace
