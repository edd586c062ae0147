/*
 * Builds a main window with its form manager and registry over a temporary data folder, and
 * supplies small forms for tests to open there. SetUp first writes the tables through the session
 * m_admin, then creates the window, the manager and the registry, which makes a TestEditor on
 * request. Tests open editors through openEditor, type into them with key events, and check the
 * result with stored, which reads through a separate session and so does not depend on the cursors
 * of the form. Message boxes are answered from a script, and a test can hook a step to one of
 * them.
 */
#include "formfixture.h"

#include "common/datafolder.h"
#include "common/goods.h"

#include <platform/date.h>
#include <platform/record.h>
#include <vx_class/core/frameworktables.h>

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace platform;

namespace formtest {

int HookedMessages::box(const QString &text, int type, const QString &title)
{
    // The step is moved out and cleared before it runs. It therefore runs once, a box with the
    // same title raised inside it does not start it again, and a new step it sets with onBox is
    // kept.
    if (m_step && title == m_title) {
        auto step = std::move(m_step);
        m_step = nullptr;
        step();
    }
    return ScriptedMessages::box(text, type, title);
}

TestEditor::TestEditor(vx::FormManager &manager)
    : FrmEditChild(manager)
{
    setObjectName(u"FMZBOZI1"_s);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    txtKod = new QLineEdit(this);
    txtKod->setObjectName(u"txtKod"_s);
    txtNazev = new QLineEdit(this);
    txtNazev->setObjectName(u"txtNazev"_s);
    txtCena = new QLineEdit(this);
    txtCena->setObjectName(u"txtCena"_s);
    fields->addRow(u"Kód:"_s, txtKod);
    fields->addRow(u"Název:"_s, txtNazev);
    fields->addRow(u"Cena:"_s, txtCena);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(buttons1());
    resize(360, 180);
}

bool TestEditor::usefiles()
{
    if (!useTable(u"ZBOZI"_s, u"ZBOZI"_s)) {
        uklid();
        return false;
    }
    return true;
}

// The sign of the id selects the mode: 0 appends a new row, 5 edits row 5, and -5 edits row 5 but
// marks it as a new item. A row that cannot be found ends the load before any control is bound.
bool TestEditor::init(const vx::FormArgs &args)
{
    Cursor *cursor = items();
    if (args.id == 0) {
        cursor->append();
    } else {
        if (!cursor->goTo(args.id < 0 ? -args.id : args.id))
            return false;
        cursor->edit();
    }
    setNovaPolozka(args.id < 0);
    aliases().push_back({u"ZBOZI"_s, true});
    // The cursor already stands on its row here, and refreshControls comes after the last bind so
    // that it meets all three bindings.
    bindText(txtKod, u"ZBOZI"_s, u"kod"_s);
    bindText(txtNazev, u"ZBOZI"_s, u"nazev"_s);
    bindText(txtCena, u"ZBOZI"_s, u"cena"_s);
    refreshControls();
    return true;
}

TestList::TestList(vx::FormManager &manager, QString secondTable)
    : FrmChild(manager)
    , m_second(std::move(secondTable))
{
    setObjectName(u"FMZBOZI"_s);
    resize(300, 200);
}

bool TestList::usefiles()
{
    // The second table is tried only when the first one opened. If either fails, uklid() runs,
    // also when ZBOZI is already open.
    bool ok = useTable(u"ZBOZI"_s, u"ZBOZI"_s);
    if (ok && !m_second.isEmpty())
        ok = useTable(m_second, m_second);
    if (!ok)
        uklid();
    return ok;
}

TestDialog::TestDialog(DataSession &session, vx::FormManager *manager, bool failLoad)
    : FrmModal(session, manager)
    , m_failLoad(failLoad)
{
    setObjectName(u"FMZKDIALOG"_s);
}

bool TestDialog::usefiles()
{
    // With failLoad the alias stays UZIVATEL but the table asked for is NENIZDE, which SetUp does
    // not create, so the load has nothing to open.
    return useTable(u"UZIVATEL"_s, m_failLoad ? u"NENIZDE"_s : u"UZIVATEL"_s);
}

void TestDialog::showEvent(QShowEvent *event)
{
    FrmModal::showEvent(event);
    // The zero timer fires only once control is back in the event loop, so whileOpen sees a dialog
    // that is fully shown. accept() then closes it, and a modal call returns without a user.
    QTimer::singleShot(0, this, [this] {
        if (whileOpen)
            whileOpen(*this);
        accept();
    });
}

void FormFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path();
    ASSERT_NO_FATAL_FAILURE(
        testsupport::createDataFolder(m_folder, {&testsupport::goodsTable()}, m_admin));
    vx::FrameworkTables::registerAll(); // no service object here to do it
    ASSERT_TRUE(m_admin->createTable(vx::FrameworkTables::uzivatel()));
    auto users = m_admin->use(u"UZIVATEL"_s, u"UZIVATEL"_s, OpenMode::Shared);
    ASSERT_TRUE(users);
    // The names are stored with three trailing blanks, so code that shows them has padding to deal
    // with. User 7, Svoboda, is the one the userNumber hook reports below.
    for (const auto &[number, name] : {std::pair{3, u"Novák"_s}, std::pair{7, u"Svoboda"_s}}) {
        Record row = (*users)->blank();
        row.setInteger(u"jm_cislo"_s, number);
        row.setText(u"jm_uziv"_s, name + u"   "_s);
        ASSERT_TRUE((*users)->insert(row));
    }
    m_admin->closeAll();

    // The scope is made before the window and the manager and released after them in TearDown, so
    // it covers messages raised while they are built or destroyed.
    m_scope = std::make_unique<MessagesScope>(m_messages);
    m_main = std::make_unique<shell::MainWindow>();
    shell::FrmAdmin::Hooks hooks;
    hooks.userNumber = [] { return 7; };
    m_manager = new shell::FrmAdmin(*m_main, *m_main->mdiArea(), m_folder, hooks);
    m_registry = std::make_unique<shell::FrmReg>(*m_manager);
    // The editor is registered as FMCENIK1, while its object name is FMZBOZI1 and its table ZBOZI;
    // the registry key is what openEditor has to match.
    m_registry->registerScreen(u"FMCENIK1"_s,
                               [](vx::FormManager &manager) { return new TestEditor(manager); });
    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
}

void FormFixture::TearDown()
{
    // The registry was built on the manager, and the manager on the main window, so the registry
    // goes first.
    m_registry.reset();
    m_main.reset();
    m_scope.reset();
    m_admin.reset();
}

std::int64_t FormFixture::addItem(const QString &kod, const QString &nazev, std::int64_t nakupUnits)
{
    auto cursor = m_admin->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared);
    EXPECT_TRUE(cursor);
    Record row = (*cursor)->blank();
    row.setText(u"kod"_s, kod);
    row.setText(u"nazev"_s, nazev);
    // The amount is written raw, as the stored integer units, with no conversion from a decimal
    // price.
    row.setRaw(u"nakup"_s, QVariant::fromValue<qint64>(nakupUnits));
    const std::int64_t id = testsupport::insertRow(**cursor, row);
    // The alias is closed so that each call starts by opening ZBOZI anew.
    m_admin->close(u"ZBOZI"_s);
    return id;
}

// Reads through a new session, so it shows what was really written and not what an open form still
// holds. A row that is not there gives an empty Record.
Record FormFixture::stored(std::int64_t id)
{
    auto session = otherSession();
    auto cursor = session->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared);
    EXPECT_TRUE(cursor);
    if (!cursor || !(*cursor)->goTo(id))
        return Record();
    return (*cursor)->row();
}

std::unique_ptr<DataSession> FormFixture::otherSession()
{
    return testsupport::openSession(m_folder);
}

TestEditor *FormFixture::openEditor(std::int64_t id, const QString &caption)
{
    // The name is passed in lower case with a trailing blank, so each opened editor also relies on
    // the registry ignoring both. The result is null if the opened form is not a TestEditor.
    return qobject_cast<TestEditor *>(m_registry->open(u"fmcenik1 "_s, caption, id));
}

void typeText(QWidget *widget, const QString &text)
{
    // QTest takes only ASCII keys; other letters arrive as the key events a keyboard sends.
    for (QChar ch : text) {
        // Printable ASCII goes through QTest. A letter such as Š (U+0160) is sent as a press and a
        // release with key code 0, the letter being carried in the text of the event.
        if (ch.unicode() < 0x80 && ch.unicode() >= 0x20) {
            QTest::keyClick(widget, char(ch.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

void FormFixture::type(QLineEdit *edit, const QString &text)
{
    // Selecting all and pressing Delete empties the box through the keyboard path, which emits
    // textEdited; setText would not. An empty text therefore leaves the box cleared.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

} // namespace formtest
