// The base and input controls: captions, password keys, tick boxes, dates, paths, button pairs.
#include <platform/scriptedmessages.h>
#include <vx_class/buttons/anone.h>
#include <vx_class/buttons/vxkonec.h>
#include <vx_class/controls/vxcbx.h>
#include <vx_class/controls/vxcommandgroup.h>
#include <vx_class/controls/vxdatum.h>
#include <vx_class/controls/vxgetdir.h>
#include <vx_class/controls/vxheslo.h>
#include <vx_class/controls/vxhyperlink.h>
#include <vx_class/controls/vxpageframe.h>
#include <vx_class/controls/vxshp.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/preklad.h>
#include <vx_class/forms/vxpreklad.h>

#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row of the table further down. The hook used in the test puts angle brackets round whatever
// it is given, so a result shows both the trimming and exactly which part of the caption reached
// the hook.
struct CaptionCase
{
    const char *name;
    const char *caption;
    const char *result;
};

class PrekladCaption : public ::testing::TestWithParam<CaptionCase>
{};

// For "Datum  :" the hook gets "Datum" and the colon is put back straight after its answer, giving
// "<Datum>:". A lone colon, a single letter and a blank caption come back without brackets, so the
// hook must not be called for them.
TEST_P(PrekladCaption, TrimsAndPassesLongerCaptionsThroughTheHook)
{
    const vx::Preklad walker([](const QString &text) { return u"<"_s + text + u">"_s; });
    EXPECT_EQ(walker.caption(QString::fromUtf8(GetParam().caption)).toStdString(),
              GetParam().result);
}

// The name field becomes the suffix of each test's name, so it has to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases,
                         PrekladCaption,
                         ::testing::Values(CaptionCase{"colon_kept_out", "Heslo:", "<Heslo>:"},
                                           CaptionCase{
                                               "blanks_before_colon", "Datum  :", "<Datum>:"},
                                           CaptionCase{"trimmed", "  Jméno  ", "<Jméno>"},
                                           CaptionCase{"lone_colon", ":", ":"},
                                           CaptionCase{"one_letter", " A ", "A"},
                                           CaptionCase{"empty", "  ", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// One walk over a small form covers four outcomes: the nested label and the column header are
// trimmed and passed to the hook, the button named whelp is disabled with its text untouched, and
// the cell keeps its blanks because it is data, not a caption.
TEST(Preklad, WalksContainersAndHeadersButNotCellsAndDisablesWhelp)
{
    QWidget form;
    auto *layout = new QHBoxLayout(&form);
    auto *inner = new QWidget(&form);
    auto *innerLayout = new QHBoxLayout(inner);
    auto *label = new QLabel(u" Heslo: "_s, inner);
    auto *help = new QPushButton(u" Nápověda "_s, inner);
    help->setObjectName(u"whelp"_s);
    innerLayout->addWidget(label);
    innerLayout->addWidget(help);
    auto *grid = new QTableView(&form);
    // The view does not take ownership of its model, so the model can stand on the stack. It is
    // destroyed before the form, and Qt's views cope with a model that goes first.
    QStandardItemModel model(1, 1);
    model.setHorizontalHeaderItem(0, new QStandardItem(u" Kód "_s));
    model.setItem(0, 0, new QStandardItem(u" buňka "_s));
    grid->setModel(&model);
    layout->addWidget(inner);
    layout->addWidget(grid);

    QStringList seen;
    vx::Preklad([&](const QString &text) {
        seen << text;
        // Returning the text unchanged makes the hook a plain recorder, so the differences
        // asserted below come from the walker's own trimming.
        return text;
    }).preloz(&form);
    EXPECT_EQ(label->text(), u"Heslo:"_s);
    EXPECT_FALSE(help->isEnabled());
    EXPECT_EQ(help->text(), u" Nápověda "_s);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"Kód"_s);
    EXPECT_EQ(model.item(0, 0)->text(), u" buňka "_s);
    // The label reaches the hook without its colon although the colon is still in its text above.
    // Neither the help button nor the cell may appear in this list.
    EXPECT_EQ(seen, (QStringList{u"Heslo"_s, u"Kód"_s}));
}

// Traced through: "ab c-1" leaves "abc1", the accented letter adds nothing, and of "234567890"
// only "234567" still fits, which makes the ten characters "abc1234567".
TEST(VxHeslo, TakesTenLettersOrDigitsAndIgnoresTheRest)
{
    vx::VxHeslo box(u"txtHeslo"_s);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, "ab c-1");
    // The event carries key code 0 and only a text, so the box has to judge the character itself;
    // a rule based on key codes alone would not see the accent.
    QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, u"é"_s);
    QApplication::sendEvent(&box, &accented);
    QTest::keyClicks(&box, "234567890");
    EXPECT_EQ(box.text(), u"abc1234567"_s);
    // Ten copies of the first displayed character mean that the text is masked. The mask character
    // is taken from the box, because it depends on the style in use.
    EXPECT_EQ(box.displayText(), QString(10, box.displayText().at(0)));
    box.clear();
    box.insert(u"a b"_s); // pasted text goes through the same rule
    EXPECT_FALSE(box.text().contains(u' '));
}

// A QDialog presses its default button when the focused control leaves Enter unhandled. The box
// therefore has to consume the key as well as not toggle on it. Space afterwards shows that the
// box does receive keys, so the first half cannot pass merely because nothing arrived.
TEST(VxCbx, EnterNeitherTogglesNorPressesTheDefaultButton)
{
    QDialog dialog;
    auto *layout = new QHBoxLayout(&dialog);
    auto *tick = new vx::VxCbx(u"chkVolba"_s, u"Volba"_s, &dialog);
    auto *ok = new QPushButton(u"OK"_s, &dialog);
    ok->setDefault(true);
    layout->addWidget(tick);
    layout->addWidget(ok);
    bool pressed = false;
    QObject::connect(ok, &QPushButton::clicked, [&] { pressed = true; });
    dialog.show();
    tick->setFocus();
    QTest::keyClick(tick, Qt::Key_Return);
    EXPECT_FALSE(tick->isChecked());
    EXPECT_FALSE(pressed);
    QTest::keyClick(tick, Qt::Key_Space);
    EXPECT_TRUE(tick->isChecked());
}

// date() has three outcomes to keep apart: a real date, the empty date, which is still a value,
// and no value at all for text that is not a date, such as 31 February.
TEST(VxDatum, ReadsCzechDatesAndTheEmptyDate)
{
    vx::VxDatum box(u"txtDatum"_s);
    box.setDate(platform::Date::fromYmd(2010, 12, 31));
    EXPECT_EQ(box.text(), u"31.12.2010"_s);
    EXPECT_EQ(box.date(), platform::Date::fromYmd(2010, 12, 31));
    box.setDate(platform::Date());
    // An assertion that stops the test is needed here, since the next line dereferences the
    // optional.
    ASSERT_TRUE(box.date().has_value());
    EXPECT_TRUE(box.date()->isEmpty());
    box.setText(u"31.02.2010"_s);
    EXPECT_FALSE(box.date().has_value());
}

// With its top at 20 the frame gets 200 - 20 - 6 = 174 pixels. With its top at 110 the same sum
// would give 84, yet 80 is expected: the fixed height takes over while there is still slightly
// more room than that, so it is not a plain lower limit of 80.
TEST(VxPageFrame, FitsItsParentWithMinimumSizes)
{
    QWidget parent;
    parent.resize(300, 200);
    vx::VxPageFrame frame(u"pgf"_s, &parent);
    frame.move(10, 110); // only 90 pixels below its top
    // The parent is never shown, so the test calls the fitting itself after each move instead of
    // relying on resize events.
    frame.frm_resize();
    EXPECT_EQ(frame.height(), 80);
    EXPECT_EQ(frame.width(), 300 - 10 - 6);
    frame.move(10, 20);
    frame.frm_resize();
    EXPECT_EQ(frame.height(), 200 - 20 - 6);
}

// Text with an at sign becomes a mailto address after trimming, and a bare web name gets the http
// scheme. Other schemes, here file and javascript, must give an empty URL, so there is nothing to
// open.
TEST(VxHyperlink, OpensMailOrWebAddressesOnly)
{
    EXPECT_EQ(vx::VxHyperlink(u"l"_s, u" sklad@firma.cz "_s).target(),
              QUrl(u"mailto:sklad@firma.cz"_s));
    EXPECT_EQ(vx::VxHyperlink(u"l"_s, u"www.firma.cz"_s).target().scheme(), u"http"_s);
    EXPECT_TRUE(vx::VxHyperlink(u"l"_s, u"file:///etc/passwd"_s).target().isEmpty());
    EXPECT_TRUE(vx::VxHyperlink(u"l"_s, u"javascript:alert(1)"_s).target().isEmpty());
}

// volba() is 0 while no answer was given, 1 for yes and 2 for no. Either answer also closes the
// dialog, so each step checks the number and the visibility together.
TEST(AnoNe, EscapeAnswersNoAndEnterPressesYesOnlyWithTheFocus)
{
    QDialog dialog;
    auto *layout = new QHBoxLayout(&dialog);
    auto *other = new QPushButton(u"jiné"_s, &dialog);
    auto *pair = new vx::AnoNe(u"ano_ne"_s, &dialog);
    layout->addWidget(other);
    layout->addWidget(pair);
    dialog.show();
    other->setFocus();
    // Enter on a button outside the pair must not count as a yes, even though the pair is in the
    // same dialog.
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(pair->volba(), 0);
    EXPECT_TRUE(dialog.isVisible());
    // QDialog closes on Esc by itself, so the closing alone would prove little; the 2 shows that
    // the pair took the key as its answer.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(pair->volba(), 2);
    EXPECT_FALSE(dialog.isVisible());

    // The first round ended with 2, so the 1 expected below can only come from this second round.
    dialog.show();
    pair->ano()->setFocus();
    QTest::keyClick(pair->ano(), Qt::Key_Space);
    EXPECT_EQ(pair->volba(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

// A plain window has no Esc handling of its own: only the button can close it.
TEST(VxKonec, EscapeAnywhereInTheWindowClosesItWhileEnabled)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *other = new QPushButton(u"jiné"_s, &window);
    auto *konec = new vx::VxKonec(u"vx_konec1"_s, &window);
    layout->addWidget(other);
    layout->addWidget(konec);
    window.show();
    // The disabled state has to be tried first, because the second Esc closes the window. Both
    // keys go to the other button, so the closing cannot depend on the focus being on the tested
    // one.
    konec->setEnabled(false);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    konec->setEnabled(true);
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

class VxGetDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        // mkpath creates DATA on the way to DATA/sub. The file is put in DATA only, so a test can
        // choose a folder with or without it.
        QDir().mkpath(u"DATA/sub"_s);
        QFile help(u"DATA/TAVRO9.CHM"_s);
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    }
    // The members are destroyed after TearDown, so the process has left the temporary folder by
    // the time m_dir removes it; some systems refuse to delete a current folder.
    void TearDown() override { QDir::setCurrent(m_previous); }
    // Stands for a user who types a path and leaves the box. leaveBox is called directly, so no
    // window or focus change is needed.
    void leaveWith(vx::VxGetDir &picker, const QString &text)
    {
        picker.box()->setText(text);
        picker.leaveBox();
    }
    QTemporaryDir m_dir;
    QString m_previous;
    platform::ScriptedMessages m_messages;
    // Built from m_messages, so it must stay declared after it; in that order it is also destroyed
    // first.
    platform::MessagesScope m_scope{m_messages};
};

// An absolute path under the current folder and a relative one with a backslash must both end as
// "DATA/sub/": relative, with forward slashes and a closing slash. The folder exists, so nothing
// may be asked.
TEST_F(VxGetDirTest, FolderBelowTheCurrentOneBecomesRelativeWithItsCaseKept)
{
    vx::VxGetDir picker(u"cesta"_s);
    leaveWith(picker, m_dir.filePath(u"DATA/sub"_s));
    EXPECT_EQ(picker.value(), u"DATA/sub/"_s);
    leaveWith(picker, u"DATA\\sub"_s);
    EXPECT_EQ(picker.value(), u"DATA/sub/"_s);
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(VxGetDirTest, MissingFolderIsCreatedOnYesOnly)
{
    vx::VxGetDir picker(u"cesta"_s);
    m_messages.answer(platform::Answer::No);
    // After a No the typed text stays as it was, without the closing slash that marks an accepted
    // folder.
    leaveWith(picker, u"ZAL/novy"_s);
    EXPECT_FALSE(QFileInfo(u"ZAL/novy"_s).isDir());
    EXPECT_EQ(picker.value(), u"ZAL/novy"_s);
    m_messages.answer(platform::Answer::Yes);
    // ZAL was not created in the first round, so a Yes here has to create the parent folder as
    // well.
    leaveWith(picker, u"ZAL/novy2"_s);
    EXPECT_TRUE(QFileInfo(u"ZAL/novy2"_s).isDir());
    EXPECT_EQ(picker.value(), u"ZAL/novy2/"_s);
    ASSERT_EQ(m_messages.shown().size(), 2);
    EXPECT_EQ(m_messages.last().text, u"Požadovaná složka neexistuje.\rMá se vytvořit ?"_s);
    EXPECT_EQ(m_messages.last().title, u"Dotaz"_s);
}

// With vxSoubor set the value is the path of the file, not of the folder. The name is matched
// without regard to case, and the spelling on the disk wins: "tavro9.chm" gives "DATA/TAVRO9.CHM".
TEST_F(VxGetDirTest, FileThatMustLieInTheFolder)
{
    vx::VxGetDir picker(u"cesta"_s);
    picker.vxSoubor = u"tavro9.chm"_s;
    leaveWith(picker, u"DATA"_s);
    EXPECT_EQ(picker.value(), u"DATA/TAVRO9.CHM"_s);
    // This folder exists but lacks the file, so the user is told about the file and not asked to
    // create a folder. The typed text stays unchanged.
    leaveWith(picker, u"DATA/sub"_s);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, u"Soubor se na zadané cestě nenachází."_s);
    EXPECT_EQ(m_messages.last().title, u"Cesta"_s);
    EXPECT_EQ(picker.value(), u"DATA/sub"_s);
}

} // namespace

#include <vx_class/controls/vxoptiongroup.h>

#include <QRadioButton>

namespace {

// Replacing the two starting options with three leaves the value at 1. The child names count from
// one like the values, so a click on Option3 must give 3.
TEST(VxOptionGroup, OptionsAreSetAtRunTimeAndCountFromOne)
{
    vx::VxOptionGroup group(u"opg"_s);
    EXPECT_EQ(group.count(), 2);
    EXPECT_EQ(group.value(), 1);
    group.setOptions({u"Stav"_s, u"Pohyby"_s, u"Obraty"_s});
    EXPECT_EQ(group.count(), 3);
    EXPECT_EQ(group.value(), 1);
    group.show();
    QTest::mouseClick(group.findChild<QRadioButton *>(u"Option3"_s), Qt::LeftButton);
    EXPECT_EQ(group.value(), 3);
}

} // namespace

namespace {

TEST(VxCommandGroup, TwoButtonsAtFirstAndTheValueIsTheOnePressedLast)
{
    vx::VxCommandGroup group(u"cmg"_s);
    EXPECT_EQ(group.count(), 2);
    EXPECT_EQ(group.value(), 1);
    EXPECT_EQ(group.button(2)->objectName(), u"Command2"_s);
    auto *first = new QPushButton(u"Stav"_s);
    auto *second = new QPushButton(u"Pohyby"_s);
    auto *third = new QPushButton(u"Obraty"_s);
    // The new buttons are created without a parent and the group adopts them. The old ones must
    // leave the object tree at once: if they were only waiting for deletion as children, the count
    // below would be 5.
    group.setButtons({first, second, third});
    EXPECT_EQ(group.count(), 3);
    EXPECT_EQ(group.findChildren<QPushButton *>().size(), 3); // the first two are gone
    EXPECT_EQ(group.button(3), third);
    group.show();
    QList<int> pressed;
    // The value is compared inside the handler, so the group has to store the new number before it
    // emits clicked.
    QObject::connect(&group, &vx::VxCommandGroup::clicked, [&](int number) {
        pressed << number;
        EXPECT_EQ(group.value(), number);
    });
    QTest::mouseClick(third, Qt::LeftButton);
    QTest::mouseClick(third, Qt::LeftButton); // a push button stays pressable
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(pressed, (QList<int>{3, 3, 2}));
    // A number above the count of 3 is ignored and the value of the last click stays.
    group.setValue(7); // no such button
    EXPECT_EQ(group.value(), 2);

    QStringList seen;
    vx::Preklad([&](const QString &text) {
        seen << text;
        return text;
    }).preloz(&group);
    EXPECT_EQ(seen, (QStringList{u"Stav"_s, u"Pohyby"_s, u"Obraty"_s}));
}

TEST(VxShp, FramesItsControlsUnderATitleTheWalkerTrims)
{
    vx::VxShp frame(u"shpCesty"_s, u" Cesty k souborům: "_s);
    auto *layout = new QHBoxLayout(&frame);
    auto *label = new QLabel(u" Data "_s, &frame);
    layout->addWidget(label);
    // No hook is passed in this form of the call, so only the trimming shows; the title keeps its
    // colon.
    vx::Preklad::preklad(&frame);
    EXPECT_EQ(frame.title(), u"Cesty k souborům:"_s);
    EXPECT_EQ(label->text(), u"Data"_s);
    EXPECT_FALSE(frame.isCheckable());
}

struct LanguageCase
{
    const char *name;
    // With no value or 0 the tooltips stay; with 2 they go.
    std::optional<int> txjazyk;
    bool tips; // the form still shows its tooltips
};

class VxPrekladLanguage : public ::testing::TestWithParam<LanguageCase>
{};

TEST_P(VxPrekladLanguage, TurnsTheFormsTooltipsOffOnlyForAnotherLanguage)
{
    // The globals are shared by the whole process, so they are copied here and put back once the
    // object under test has been built.
    const vx::Globals saved = vx::globals();
    vx::globals().txjazyk = GetParam().txjazyk;
    QWidget form;
    form.setWindowTitle(u" Ceník "_s);
    auto *layout = new QHBoxLayout(&form);
    auto *button = new QPushButton(u" Uložit: "_s, &form);
    button->setToolTip(u"Uloží záznam"_s);
    layout->addWidget(button);
    QPushButton elsewhere(u"Jinde"_s); // another window keeps its tooltips
    elsewhere.setToolTip(u"Jiné okno"_s);
    QStringList seen;
    // The constructor does the whole walk, so the recorded texts are complete by the next
    // statement.
    new vx::VxPreklad(&form, [&](const QString &text) {
        seen << text;
        return text;
    });
    // Restored before any tooltip is tried, so the language has to take effect during construction
    // and not be read again when a tip is due.
    vx::globals() = saved;
    EXPECT_EQ(seen, (QStringList{u" Ceník "_s, u"Uložit"_s})); // the caption once, as it is
    EXPECT_EQ(button->text(), u"Uložit:"_s);

    form.show();
    elsewhere.show();
    // Sends the help event directly instead of waiting for the mouse to hover. sendEvent returns
    // after delivery, so the text can be read at once; an empty string means that no tip appeared.
    const auto tipOf = [](QWidget *widget) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(widget, &help);
        const QString shown = QToolTip::text();
        QToolTip::hideText();
        return shown;
    };
    EXPECT_EQ(tipOf(button), GetParam().tips ? u"Uloží záznam"_s : QString());
    EXPECT_EQ(tipOf(&elsewhere), u"Jiné okno"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         VxPrekladLanguage,
                         ::testing::Values(LanguageCase{"no_switch", std::nullopt, true},
                                           LanguageCase{"czech", 0, true},
                                           LanguageCase{"english", 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
