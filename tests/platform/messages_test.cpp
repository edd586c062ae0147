#include <platform/czechtranslation.h>
#include <platform/messages.h>
#include <platform/qtmessages.h>
#include <platform/scriptedmessages.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace platform;
using namespace Qt::StringLiterals;

struct TypeCase
{
    const char *name;
    // Sum of button set, icon and preselection: 292 is 36 + 256, a yes/no question with the second
    // button preselected.
    int type;
    int buttons;
    int preselected;
    int escape;
    // Zero when the type names no icon, as in the 3 + 512 case.
    int icon;
};

class BoxTypes : public ::testing::TestWithParam<TypeCase>
{};

TEST_P(BoxTypes, GiveButtonsDefaultEscapeAndIcon)
{
    const TypeCase &c = GetParam();
    EXPECT_EQ(buttonsOf(c.type).count, c.buttons);
    EXPECT_EQ(defaultAnswer(c.type), c.preselected);
    EXPECT_EQ(escapeAnswer(c.type), c.escape);
    EXPECT_EQ(iconOf(c.type), c.icon);
}

// Adding 256 to 36 moves the preselection from Yes to No but leaves Escape on No. With 3 + 512 the
// third of three buttons, Cancel, is preselected. A plain 256 asks for a second button where there
// is just one, so the preselection falls back to Ok.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    BoxTypes,
    ::testing::Values(
        TypeCase{"stop_ok", 16, 1, Answer::Ok, Answer::Ok, Box::Stop},
        TypeCase{"info_ok", 64, 1, Answer::Ok, Answer::Ok, Box::Information},
        TypeCase{"question_yes_first", 36, 2, Answer::Yes, Answer::No, Box::Question},
        TypeCase{"question_no_first", 292, 2, Answer::No, Answer::No, Box::Question},
        TypeCase{"warning_ok_cancel", 49, 2, Answer::Ok, Answer::Cancel, Box::Warning},
        TypeCase{"yes_no_cancel_third", 3 + 512, 3, Answer::Cancel, Answer::Cancel, 0},
        TypeCase{"second_of_one_is_first", 256, 1, Answer::Ok, Answer::Ok, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScriptedMessages, RecordsInOrderAndAnswersQuestionsFromTheScript)
{
    ScriptedMessages scripted;
    // The queue serves questions in order: No goes to the first, and Default makes the second
    // answer with whatever its type preselects.
    scripted.answer(Answer::No).answer(ScriptedMessages::Default);
    EXPECT_EQ(scripted.box(u"info"_s, 64, u"T"_s), Answer::Ok); // takes nothing from the script
    scripted.wait(u"working"_s);
    EXPECT_EQ(scripted.box(u"sure ?"_s, 36, u"Q"_s), Answer::No);
    EXPECT_EQ(scripted.box(u"really ?"_s, 292, u"Q"_s), Answer::No); // Enter on the preselected
    // Three boxes and one wait text. The wait is recorded among the shown messages but left out of
    // boxTexts().
    ASSERT_EQ(scripted.shown().size(), 4);
    EXPECT_EQ(scripted.shown()[1].kind, ScriptedMessages::Kind::Wait);
    EXPECT_EQ(scripted.boxTexts(), (QStringList{u"info"_s, u"sure ?"_s, u"really ?"_s}));
    EXPECT_EQ(scripted.last().type, 292);
    EXPECT_EQ(scripted.last().title, u"Q"_s);
    EXPECT_EQ(scripted.pending(), 0);
}

TEST(ScriptedMessages, FailsLoudlyOnAnUnexpectedQuestionOrAWrongAnswer)
{
    ScriptedMessages scripted;
    // Nothing has been queued yet, so a question throws instead of inventing an answer; the error
    // dialog needs a queued answer too.
    EXPECT_THROW(scripted.box(u"sure ?"_s, 36, u"Q"_s), std::logic_error);
    EXPECT_THROW(scripted.errorDialog(ErrorReport{}), std::logic_error);
    scripted.answer(Answer::Cancel);
    // Type 36 offers Yes and No, so a queued Cancel cannot be the result of this box.
    EXPECT_THROW(scripted.box(u"sure ?"_s, 36, u"Q"_s), std::logic_error);
}

TEST(Messages, InstalledMessagesAreInForceForTheScopeOnly)
{
    ScriptedMessages outer;
    ScriptedMessages inner;
    // Declared after both message objects, so it is destroyed before the objects it refers to.
    MessagesScope outerScope(outer);
    {
        MessagesScope innerScope(inner);
        EXPECT_EQ(&messages(), &inner);
    }
    // The end of the inner block put back the previously installed object, not some global
    // default, so scopes can be nested.
    EXPECT_EQ(&messages(), &outer);
}

// Runs `step` once the modal box is up, from the event loop the box runs.
static void whenModal(std::function<void(QWidget *)> step)
{
    // The timer fires after this function has returned, so the step is captured by value; a
    // reference would dangle.
    QTimer::singleShot(0, qApp, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            // Not up yet: try again on the next round of the loop.
            whenModal(step);
            return;
        }
        step(modal);
    });
}

TEST(QtMessages, BoxHasCzechButtonsPreselectsAndReturnsTheButtonPressed)
{
    QtMessages qt;
    QStringList captions;
    QString defaultCaption;
    QString shownText;
    // Must be queued before box() is called, because that call blocks until a button is pressed.
    // The locals captured by reference are still alive then.
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        for (QAbstractButton *button : box->buttons())
            captions.append(button->text());
        defaultCaption = box->defaultButton()->text();
        // Clicking ends the box, so the captions and the default button are read before this loop.
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == u"Ano"_s)
                button->click();
        }
    });
    // 256 preselects Ne while the step presses Ano, so a result of Yes shows that the pressed
    // button counts and not the preselected one.
    EXPECT_EQ(qt.box(u"Opravdu?\rDruhý řádek"_s, 36 + 256, u"TAVRO-win"_s), Answer::Yes);
    // The order of buttons in a QMessageBox follows the platform's style, so it is taken out of
    // the comparison.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{u"Ano"_s, u"Ne"_s}));
    EXPECT_EQ(defaultCaption, u"Ne"_s);
    // The carriage return in the given text has become a line feed in the box.
    EXPECT_EQ(shownText, u"Opravdu?\nDruhý řádek"_s);
}

TEST(QtMessages, EscOnAQuestionAnswersNo)
{
    QtMessages qt;
    whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Type 36 preselects Yes, so No can come here from the Escape rule but not from the default
    // button.
    EXPECT_EQ(qt.box(u"Smazat ?"_s, 36, u"T"_s), Answer::No);
}

TEST(QtMessages, WaitReturnsAtOnceAndTheWindowGoesOnTheNextKey)
{
    QtMessages qt;
    qt.wait(u"Moment, prosím..."_s);
    QWidget *window = qt.waitWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(qobject_cast<QLabel *>(window)->text(), u"Moment, prosím..."_s);
    QWidget target;
    target.show();
    // The key goes to a different window than the one that waits, which shows that a key anywhere
    // in the application ends the wait text.
    QTest::keyClick(&target, Qt::Key_A);
    // Lets any queued events run before the visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

TEST(QtMessages, WaitKeyStaysUntilAKeyIsPressed)
{
    QtMessages qt;
    bool visibleWhileWaiting = false;
    // waitKey() blocks, so the key press is queued first and runs inside its loop. The window is
    // found by its object name; without the key the call would not return.
    QTimer::singleShot(0, qApp, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"vxwait"_s && widget->isVisible()) {
                visibleWhileWaiting = true;
                QTest::keyClick(widget, Qt::Key_Space);
            }
        }
    });
    qt.waitKey(u"Stiskněte klávesu"_s);
    EXPECT_TRUE(visibleWhileWaiting);
}

TEST(CzechTranslation, LoadsQtsOwnCzechTexts)
{
    ASSERT_TRUE(loadCzechTranslation(*QCoreApplication::instance()));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
    // The file dialog's type of a folder, which Qt 6 asks for under a newer context.
    EXPECT_EQ(
        QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
        u"Složka"_s);
    // A default-constructed QLocale is the application's default locale, so loading the
    // translation switches number and date formats as well as texts.
    EXPECT_EQ(QLocale().language(), QLocale::Czech);
}
