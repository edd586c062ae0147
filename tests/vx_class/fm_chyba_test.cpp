/*
 * Drives the error dialog as a user would and checks the answer it leaves, the texts it shows and
 * the mail link. report() supplies the same error to each test, so the expected labels can be
 * written out in full. The parameterised suite opens the dialog without blocking, closes it in one
 * of several ways and then reads continued(). The mail tests put their settings into vx::globals()
 * before they build the dialog, then look at the link and at the arguments handed to the mail
 * program.
 */
#include "support/printfixture.h"

#include <vx_class/core/globals.h>
#include <vx_class/forms/fm_chyba.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

// The fourth text ends up as the window title. The two blanks before "řádek" must survive into the
// label and the mail, so the expectations below repeat them.
static platform::ErrorReport report()
{
    return platform::ErrorReport{
        u"1098"_s, u"Soubor chybí"_s, u"FMDOKLAD  řádek: 12"_s, u"TAVRO-win"_s, QString()};
}

struct AnswerCase
{
    const char *name;
    // Gets a dialog that is already on screen and has to close it before returning, because
    // visibility is checked straight afterwards.
    std::function<void(vx::FM_CHYBA &)> act;
    bool continued;
};

class ErrorDialogAnswers : public ::testing::TestWithParam<AnswerCase>
{};

TEST_P(ErrorDialogAnswers, EndOnlyThroughItsButton)
{
    vx::FM_CHYBA dialog(report());
    // open() returns at once, whereas exec() would block here and the answer could not be given
    // from the same function.
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    GetParam().act(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.continued(), GetParam().continued);
}

// Each way out except the end button counts as continuing, including Escape and the close box. The
// last lambda turns the case name into the test name, so names must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ErrorDialogAnswers,
    ::testing::Values(
        AnswerCase{"escape", [](vx::FM_CHYBA &d) { QTest::keyClick(&d, Qt::Key_Escape); }, true},
        AnswerCase{"close_box", [](vx::FM_CHYBA &d) { d.close(); }, true},
        AnswerCase{"enter_on_the_focused_continue",
                   [](vx::FM_CHYBA &d) { QTest::keyClick(d.focusWidget(), Qt::Key_Return); },
                   true},
        AnswerCase{"continue_button",
                   [](vx::FM_CHYBA &d) {
                       QTest::mouseClick(d.findChild<QPushButton *>(u"cmdPokracovat"_s),
                                         Qt::LeftButton);
                   },
                   true},
        AnswerCase{"end_button",
                   [](vx::FM_CHYBA &d) {
                       QTest::mouseClick(d.findChild<QPushButton *>(u"cmdUkoncit"_s),
                                         Qt::LeftButton);
                   },
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ErrorDialog, ShowsItsTextsAndMarksTheFocusedButton)
{
    vx::FM_CHYBA dialog(report());
    dialog.show();
    // Waits for activation, not mere exposure, since keyboard focus belongs to the active window
    // and the bold and coloured marking is checked against the focused button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), u"TAVRO-win"_s);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    // The hint combines the minimise and maximise bits, so a false result proves that both are
    // absent.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblNadpis"_s)->text(),
              u"Ve vykonávání programu nastal chybový stav !"_s);
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblCislo"_s)->text(), u"Číslo chyby: 1098"_s);
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblPopis"_s)->text(), u"Popis chyby: Soubor chybí"_s);
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblProgram"_s)->text(),
              u"Program: FMDOKLAD  řádek: 12"_s);
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblInformujte"_s)->text(),
              u"Informujte správce programu !"_s);
    // This test sets no mail settings, so the link must stay hidden.
    EXPECT_FALSE(dialog.findChild<QLabel *>(u"lblEmail"_s)->isVisible());

    auto *goOn = dialog.findChild<QPushButton *>(u"cmdPokracovat"_s);
    auto *end = dialog.findChild<QPushButton *>(u"cmdUkoncit"_s);
    EXPECT_EQ(goOn->text(), u" POKRAČOVAT"_s);
    EXPECT_EQ(end->text(), u"UKONČIT PROGRAM"_s);
    EXPECT_EQ(dialog.focusWidget(), goOn);
    EXPECT_TRUE(goOn->font().bold());
    EXPECT_EQ(goOn->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
    EXPECT_FALSE(end->font().bold());

    // Tab moves the focus, and the marking has to move with it: the end button turns bold and dark
    // red while the other loses its bold face.
    QTest::keyClick(goOn, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), end);
    EXPECT_TRUE(end->font().bold());
    EXPECT_EQ(end->palette().color(QPalette::ButtonText), QColor(128, 0, 0));
    EXPECT_FALSE(goOn->font().bold());
}

class ErrorDialogMail : public PrintFixture
{};

TEST_F(ErrorDialogMail, LinkMailsTheReportToTheProgrammerAndKeepsTheDialogOpen)
{
    vx::globals().nast_eml_chyby = true;
    // The blanks around the address are deliberate: both the link text and the mail argument must
    // show it trimmed.
    vx::globals().nast_eml_prg = u"  programator@example.cz "_s;
    vx::globals().nast_eml_program = u"TAVRO-win"_s;
    vx::globals().vx_verze = u"9.0.4"_s;
    vx::FM_CHYBA dialog(report());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *mail = dialog.findChild<QLabel *>(u"lblEmail"_s);
    ASSERT_TRUE(mail->isVisible());
    EXPECT_EQ(mail->text(), u"Odeslat chybové hlášení programátorovi: programator@example.cz"_s);
    EXPECT_EQ(mail->toolTip(), u"Připraví e-mail s chybovým hlášením"_s);
    QString sent;
    QObject::connect(&dialog, &vx::FM_CHYBA::emailRequested, &dialog, [&sent](const QString &text) {
        sent = text;
    });
    QTest::mouseClick(mail, Qt::LeftButton);
    // The signal carries three lines joined by a bare line feed with none at the end. The mail
    // body below has the same lines ended by CR LF, after two lines with the program and its
    // version.
    EXPECT_EQ(sent,
              u"Číslo chyby: 1098\nPopis chyby: Soubor chybí\nProgram: FMDOKLAD  řádek: 12"_s);
    EXPECT_EQ(mailArguments(),
              (QStringList{u"--utf8"_s,
                           u"--subject"_s,
                           u"Ohlášení chyby v programu TAVRO-win"_s,
                           u"--body"_s,
                           u"Program: TAVRO-win\r\nVerze programu: 9.0.4\r\nČíslo chyby: 1098\r\n"
                           u"Popis chyby: Soubor chybí\r\nProgram: FMDOKLAD  řádek: 12\r\n"_s,
                           u"programator@example.cz"_s}));
    EXPECT_TRUE(m_messages.boxTexts().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ErrorDialogMail, NoLinkAndNoMailWithoutBothSettings)
{
    // Just the address is given here; nast_eml_chyby is left as the fixture has it.
    vx::globals().nast_eml_prg = u"programator@example.cz"_s;
    vx::FM_CHYBA dialog(report());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *mail = dialog.findChild<QLabel *>(u"lblEmail"_s);
    EXPECT_FALSE(mail->isVisible());
    // The click goes to the hidden label on purpose: no mail may start even if the event arrives.
    QTest::mouseClick(mail, Qt::LeftButton);
    EXPECT_TRUE(mailArguments(false).isEmpty());
}
