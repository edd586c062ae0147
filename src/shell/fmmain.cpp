/*
 * Offers the tasks that can be done before the program proper starts, each on its own button.
 * start() corrects the settings, reads the open period and enables the buttons by the rights of
 * the user. Most tasks hide the form with HiddenDuringTask and close the default tables around
 * their work, while the work itself is done by model classes and other dialogs. Results go back
 * through shellGlobals().dotaz1: "A" runs the program, " " ends it. After tasks that may move the
 * period or change rights, the form reads them again.
 */
#include "fmmain.h"

#include "fmzaloha_unzip.h"
#include "fmzaloha_zip.h"
#include "importpassword.h"
#include "importreview.h"
#include "shellglobals.h"

#include <model/oprstru.h>
#include <model/period.h>
#include <model/uzaverka.h>
#include <platform/cursor.h>
#include <platform/czechformat.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/access/fm_uziv.h>
#include <vx_class/access/security.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/tables/tablemaintenance.h>
#include <vx_class/tables/userstable.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// With no current Security object the answer is Forbidden, so a missing login disables the buttons
// instead of opening them.
int right(int number)
{
    const vx::Security *security = vx::Security::current();
    return security ? security->level(number) : vx::Security::Forbidden;
}

QString msgcap()
{
    return vx::globals().msgcap;
}

} // namespace

// All buttons are created before start() is called, because it sets their state, caption and font.
// The size is fixed after it, so that the changed caption and font are counted in.
FMMAIN::FMMAIN(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FMMAIN"_s);
    setModal(true);
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint));
    const vx::VxProc *vx = vx::VxProc::instance();
    setWindowTitle(vx && !vx->FMText.isEmpty() ? vx->FMText : u"TAVRO-win"_s);

    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(u"Základní nabídka programu TAVRO-win"_s, this);
    label->setObjectName(u"Label1"_s);
    QFont big = label->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    label->setFont(big);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    // Creates one button, connects it to a member function and appends it to the layout, so the
    // order of the calls is the order on the form. The form owns the button.
    const auto add = [&](const QString &name,
                         const QString &caption,
                         const QString &tip,
                         void (FMMAIN::*task)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setToolTip(tip);
        // Enter presses the button that has the focus.
        button->setAutoDefault(true);
        button->setMinimumHeight(30);
        if (task)
            connect(button, &QPushButton::clicked, this, task);
        layout->addWidget(button);
        return button;
    };
    m_start = add(u"cmdSpustit"_s, u"SPUSTIT PROGRAM TAVRO-win"_s, QString(), &FMMAIN::spustit);
    m_start->setMinimumHeight(44);
    m_start->setFont(big);
    m_reindex = add(u"cmdReindex"_s,
                    u"Provést reindexaci"_s,
                    u"Znovu vytvoří indexové soubory po havárii."_s,
                    &FMMAIN::reindexace);
    m_oprstru = add(u"cmdOprstru"_s,
                    u"Opravit struktury"_s,
                    u"Opraví struktury datových souborů po nahrání nové verze programu."_s,
                    &FMMAIN::opravitStruktury);
    m_uzivatele = add(u"cmdUzivatele"_s,
                      u"Zadat uživatele a práva přístupu"_s,
                      u"Správa uživatelů - vložení nových, změna práv přístupu."_s,
                      &FMMAIN::uzivatele);
    m_zaloha = add(u"cmdZaloha"_s,
                   u"Záloha dat"_s,
                   u"Uložení zálohy dat na disketu nebo jiné médium."_s,
                   &FMMAIN::zaloha);
    m_obnova = add(u"cmdObnova"_s,
                   u"Obnovení dat ze zálohy"_s,
                   u"Nahrání dat ze záložních disket nebo jiného média.."_s,
                   &FMMAIN::obnova);
    m_uzaverka = add(u"cmdUzaverka"_s, u"Uzavřít období"_s, QString(), &FMMAIN::uzaverka);
    m_vratit = add(u"cmdVratit"_s, u"Vrátit uzávěrku"_s, QString(), &FMMAIN::vratitUzaverku);
    m_dos = add(u"cmdDos"_s, u"Nahrát data z DOS skladu"_s, QString(), &FMMAIN::impDos);
    m_hesloDos = add(u"cmdHesloDos"_s,
                     u"Heslo pro nahrání dat z DOS skladu"_s,
                     u"Správce nastaví heslo, bez kterého nelze nahrát data z DOS skladu."_s,
                     &FMMAIN::hesloDos);
    // Escape and the close box leave dotaz1 at " ": QDialog rejects on both.
    start();
    // The width is at least 420 and grows with the widest caption; the 0 leaves the height to the
    // layout.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
    m_start->setFocus();
}

// Hides the form for the life of a task and shows it again. The program has no other visible
// window at this time, so closing the task's last dialog must not count as closing the last
// window of the program.
class FMMAIN::HiddenDuringTask
{
public:
    // Notes whether the form was visible at all. For a form that was never shown, both constructor
    // and destructor do nothing, so a task called without a window does not make one appear.
    explicit HiddenDuringTask(FMMAIN &form)
        : m_form(form)
        , m_wasVisible(form.isVisible())
        , m_quit(QGuiApplication::quitOnLastWindowClosed())
    {
        if (!m_wasVisible)
            return;
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // The flag must be up before hide(), since setVisible() decides by it whether the dialog's
        // exec() goes on.
        m_form.m_hiddenForTask = true;
        m_form.hide();
    }
    // Mirrors the constructor in reverse: the form is shown while the flag is still set, then the
    // flag falls, and last the quit setting returns to the value it had, not simply to true.
    ~HiddenDuringTask()
    {
        if (!m_wasVisible)
            return;
        m_form.show();
        m_form.m_hiddenForTask = false;
        QGuiApplication::setQuitOnLastWindowClosed(m_quit);
    }
    // A copy would show the form and restore the setting a second time.
    HiddenDuringTask(const HiddenDuringTask &) = delete;
    HiddenDuringTask &operator=(const HiddenDuringTask &) = delete;

private:
    // Held by reference, so the guard has to end before the form does; the tasks keep it as a
    // local variable for that reason.
    FMMAIN &m_form;
    bool m_wasVisible;
    bool m_quit;
};

// hide() and show() both go through this virtual method, which is why the override is enough to
// change what hiding means.
void FMMAIN::setVisible(bool visible)
{
    // QDialog ends exec() when it is hidden; a task only wants the form out of sight.
    if (m_hiddenForTask)
        QWidget::setVisible(visible);
    else
        QDialog::setVisible(visible);
}

// The dialogs name their controls, so that the scenarios drive them as a user does.
FMMAIN::PasswordPrompt FMMAIN::passwordPrompt
    = [](QWidget *parent, const QString &title, const QString &prompt) -> std::optional<QString> {
    // Gives nullopt when the user cancels and a possibly empty string when he confirms, so callers
    // can tell the two apart.
    QInputDialog dialog(parent);
    dialog.setObjectName(u"fmHeslo"_s);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    // Its controls exist once it is shown.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog] {
            // This runs from the event loop of exec(), because the call is queued. The dialog is
            // its context object, so the call is dropped if the dialog goes away first.
            if (auto *box = dialog.findChild<QLineEdit *>())
                box->setObjectName(u"txtHeslo"_s);
            if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
                if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
                    ok->setObjectName(u"cmdOK"_s);
                if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
                    cancel->setObjectName(u"cmdStorno"_s);
            }
        },
        Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
};

// Gives the chosen folder, or an empty string when the user cancels or nothing is selected.
FMMAIN::FolderPrompt FMMAIN::folderPrompt = [](QWidget *parent, const QString &caption) {
    QFileDialog dialog(parent, caption);
    dialog.setObjectName(u"fmSlozka"_s);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A native dialog has no Qt widgets inside, so the findChild() calls below would have nothing
    // to name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog] {
            if (auto *name = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s))
                name->setObjectName(u"txtSlozka"_s);
            if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
                if (QPushButton *open = buttons->button(QDialogButtonBox::Open))
                    open->setObjectName(u"cmdVybrat"_s);
            }
        },
        Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
};

FMMAIN::ReviewWindow FMMAIN::reviewWindow
    = [](platform::DataSession &session, const model::ImportDos::Review &review, QWidget *parent) {
          // exec() blocks until the window is closed, so the import that calls this waits for the
          // user before it goes on.
          ImportReview window(session, review, parent);
          window.exec();
      };

// Gives null for a name that no button of the form has.
QPushButton *FMMAIN::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

// Data session 1 is the one the form works in; methods set vx->datses to 1 before opening tables
// so that both speak of the same session. The result is null without VxProc or before that session
// exists, and callers check it.
platform::DataSession *FMMAIN::session() const
{
    vx::VxProc *vx = vx::VxProc::instance();
    return vx ? vx->sessions().find(1) : nullptr;
}

// Allows a user whose record has admin set and jm_zrusen not set. Without VxProc, the users table
// or a record for uz_cislo the answer is no. It has a side effect: datses becomes 1 and the table
// is left open.
bool FMMAIN::usersButtonAllowed()
{
    vx::VxProc *vx = vx::VxProc::instance();
    if (!vx)
        return false;
    vx->datses = 1;
    platform::Cursor *users = vx::UsersTable::open(*vx);
    // seekNumber() also positions the cursor, and the row read below depends on it.
    if (!users || !vx::UsersTable::seekNumber(*users, vx::globals().uz_cislo))
        return false;
    return users->row().logical(u"admin"_s) && !users->row().logical(u"jm_zrusen"_s);
}

void FMMAIN::setClosingCaption()
{
    m_uzaverka->setText(u"Uzávěrka období: "_s + platform::CzechFormat::period(m_obdobi));
}

// Called at the end of construction. Puts the number settings of NAST into their allowed ranges,
// passes the code mask on through the globals, shows the period and warns of pending work, then
// sets the buttons. If NAST cannot be opened, the period stays 0 and just the rights are applied.
void FMMAIN::start()
{
    vx::VxProc *vx = vx::VxProc::instance();
    m_uzivatele->setEnabled(usersButtonAllowed());
    m_hesloDos->setEnabled(m_uzivatele->isEnabled());
    m_obdobi = 0;
    platform::DataSession *data = session();
    if (vx && data && vx->use(u"NAST"_s, u"NAST"_s)) {
        platform::Cursor *nast = data->cursor(u"NAST"_s);
        nast->first();
        const platform::Record &row = nast->row();
        int length = int(row.integer(u"ckod_len"_s));
        // The code length is held within 3 to 8: 2 becomes 3, 12 becomes 8, and 6 stays. NAST is
        // written only if the value changed.
        const int corrected = std::clamp(length, 3, 8);
        if (corrected != length) {
            (void)data->exec(u"UPDATE NAST SET ckod_len = ?"_s, {corrected});
            length = corrected;
        }
        // One mask character for each position: length 5 gives "99999" for numeric codes and
        // "!!!!!" for others. CntCenik takes this mask for its code box, so the corrected length
        // must be used here.
        shellGlobals().ckod_imask = QString(length, row.logical(u"ckod_num"_s) ? u'9' : u'!');
        // Places from 2 to 4 are kept, anything else falls back to the given default. A pocdes of
        // 0 becomes 2, a pocdes_nak of 7 becomes 3.
        const auto decimals = [](std::int64_t value, int fallback) {
            return value >= 2 && value <= 4 ? int(value) : fallback;
        };
        const int pocdes = decimals(row.integer(u"pocdes"_s), 2);
        if (pocdes != row.integer(u"pocdes"_s))
            (void)data->exec(u"UPDATE NAST SET pocdes = ?"_s, {pocdes});
        const int pocdesNak = decimals(row.integer(u"pocdes_nak"_s), 3);
        if (pocdesNak != row.integer(u"pocdes_nak"_s))
            (void)data->exec(u"UPDATE NAST SET pocdes_nak = ?"_s, {pocdesNak});
        m_obdobi = int(row.integer(u"obdobi"_s));
        setClosingCaption();
        auto &messages = platform::messages();
        // NAST lacking this field is taken as a sign that the table structures are behind the
        // program.
        if (nast->fieldIndex(u"dzaldata"_s) < 0)
            messages.box(
                u"Opravte struktury datových souborů."_s, platform::Box::Information, msgcap());
        // Compares the month of the program's working date with the open period; a later month
        // brings a reminder, and no closing is started from here.
        if (model::obdobi(vx::globals().ddatum) > m_obdobi)
            messages.box(u"Nový měsíc."_s + u"\n\n"_s
                             + u"Pokud máte uloženy všechny doklady za minulý měsíc,"_s + u'\n'
                             + u"spusťte uzávěrku období."_s,
                         platform::Box::Warning,
                         msgcap());
        // A table without ver_stru counts as version 0. A version lower than the program's brings
        // the message and makes the repair button bold and underlined, though no task is blocked
        // by it.
        const int version
            = nast->fieldIndex(u"ver_stru"_s) < 0 ? 0 : int(row.integer(u"ver_stru"_s));
        if (version < model::verze_struktur()) {
            messages.box(u"Poveďte opravu struktur."_s, platform::Box::Information, msgcap());
            QFont font = m_oprstru->font();
            font.setBold(true);
            font.setUnderline(true);
            m_oprstru->setFont(font);
        }
        data->close(u"NAST"_s);
    }
    nast_prava();
    // The users table is opened again if it is not open by now.
    if (vx && data && !data->isOpen(u"UZIVATEL"_s))
        vx::UsersTable::open(*vx);
}

// Level 2 is the least that enables a task, and closing and its return share right 3. The users
// and import password buttons are missing on purpose: they follow the admin flag through
// usersButtonAllowed(). Starting the program needs no right here.
void FMMAIN::nast_prava()
{
    m_uzaverka->setEnabled(right(3) >= 2);
    m_vratit->setEnabled(right(3) >= 2);
    m_reindex->setEnabled(right(4) >= 2);
    m_oprstru->setEnabled(right(5) >= 2);
    m_zaloha->setEnabled(right(8) >= 2);
    m_obnova->setEnabled(right(9) >= 2);
}

// dotaz1 must be set before accept(), because it tells the caller that the program is to run.
void FMMAIN::spustit()
{
    shellGlobals().dotaz1 = u"A"_s;
    accept();
}

// The result says whether to carry on, not whether the table was reindexed. Success gives true, a
// failure the user accepts gives true and adds one to `chyby`, and a failure he does not accept
// gives false.
bool FMMAIN::reindex(const QString &table, const QString &label, int &chyby)
{
    auto &messages = platform::messages();
    messages.wait(u"Reindexuji: "_s + table + u' ' + label);
    vx::VxProc *vx = vx::VxProc::instance();
    const bool done = vx && vx::TableMaintenance(*vx).reindex(table);
    // The table is closed after success and failure alike.
    if (platform::DataSession *data = session())
        data->close(table);
    messages.clearWait();
    if (done)
        return true;
    if (messages.box(
            u"Pokračovat dále ?"_s, platform::Box::YesNo | platform::Box::Question, msgcap())
        == platform::Answer::Yes) {
        ++chyby;
        return true;
    }
    return false;
}

void FMMAIN::reindexace()
{
    HiddenDuringTask hidden(*this);
    closeDefaultTables();
    int chyby = 0;
    // Three endings follow from the pair of values. A failure answered Yes leaves finished true
    // and chyby 1, so the message reports 1 error; a failure answered No reports an interruption
    // although chyby is still 0.
    const bool finished = reindex(u"UZIVATEL"_s, u"Uživatelé"_s, chyby);
    closeDefaultTables();
    auto &messages = platform::messages();
    if (!finished)
        messages.box(u"Reindexace souborů BYLA PŘERUŠENA!"_s, platform::Box::Stop, msgcap());
    else if (chyby > 0)
        messages.box(u"Reindexace souborů byla provedena s "_s + QString::number(chyby)
                         + u" chybami!"_s,
                     platform::Box::Information,
                     msgcap());
    else
        messages.box(
            u"Reindexace souborů byla provedena bez chyb."_s, platform::Box::Information, msgcap());
}

// The repair is given folders rather than the open session, so the tables this form holds are
// closed before it starts, and closed again after it.
void FMMAIN::opravitStruktury()
{
    HiddenDuringTask hidden(*this);
    closeDefaultTables();
    model::Oprstru(vx::globals().ccfcis, vx::globals().workFolder, msgcap()).run();
    closeDefaultTables();
}

// Checks the admin flag afresh from the table instead of trusting the state of the button, which
// was set earlier.
void FMMAIN::uzivatele()
{
    vx::VxProc *vx = vx::VxProc::instance();
    if (!vx)
        return;
    vx->datses = 1;
    platform::Cursor *users = vx::UsersTable::open(*vx);
    if (!users || !vx::UsersTable::seekNumber(*users, vx::globals().uz_cislo))
        return;
    if (!users->row().logical(u"admin"_s) || users->row().logical(u"jm_zrusen"_s)) {
        platform::messages().box(u"Nemáte právo přístupu."_s, platform::Box::Stop, msgcap());
        return;
    }
    {
        // The inner block ends the guard, and so brings the form back, before the buttons are
        // refreshed.
        HiddenDuringTask hidden(*this);
        vx::uzivatele(*vx, vx::globals().ccfuzi, u"FRMPRAVA"_s, this);
    }
    // The user may have changed his own rights in that window, so all that depends on them is
    // worked out again.
    nast_prava();
    m_uzivatele->setEnabled(usersButtonAllowed());
    m_hesloDos->setEnabled(m_uzivatele->isEnabled());
}

// Makes sure the data folder ends with a separator, so a file name can be appended directly.
// Either slash counts as one; if neither is there, a backslash is added.
static QString cestaData()
{
    QString folder = vx::globals().ccfcis.trimmed();
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return folder;
}

// The guard is declared before the dialog and so destroyed after it; the form reappears when the
// dialog is completely gone.
void FMMAIN::zaloha()
{
    HiddenDuringTask hidden(*this);
    closeDefaultTables();
    FMZALOHA_ZIP dialog(cestaData(), this);
    dialog.exec();
    closeDefaultTables();
}

// Runs like zaloha(), with the default tables closed before files are restored, and closed once
// more when the dialog ends.
void FMMAIN::obnova()
{
    HiddenDuringTask hidden(*this);
    closeDefaultTables();
    FMZALOHA_UNZIP dialog(cestaData(), this);
    dialog.exec();
    closeDefaultTables();
}

// Unlike the other tasks this one ends the form, so it closes all tables of the session and does
// not refresh the caption or rights. Without a session the closing is skipped, but the form still
// ends.
void FMMAIN::uzaverka()
{
    platform::DataSession *data = session();
    if (data) {
        model::Uzaverka(*data, vx::globals().uz_cislo, msgcap()).uzaverka();
        data->closeAll();
    }
    // The program ends after a closing, whether or not the period moved.
    shellGlobals().dotaz1 = u" "_s;
    reject();
}

// Asks about the period before the open one, computed from m_obdobi, which therefore has to match
// NAST. The question comes before the form is hidden.
void FMMAIN::vratitUzaverku()
{
    const int previous = model::previousPeriod(m_obdobi);
    if (platform::messages().box(u"Opravdu vrátit zpět uzavřené období "_s
                                     + platform::CzechFormat::period(previous) + u" ?"_s,
                                 platform::Box::YesNo | platform::Box::Question,
                                 msgcap())
        != platform::Answer::Yes)
        return;
    platform::DataSession *data = session();
    vx::VxProc *vx = vx::VxProc::instance();
    if (!data || !vx)
        return;
    HiddenDuringTask hidden(*this);
    model::Uzaverka(*data, vx::globals().uz_cislo, msgcap()).vratObd();
    // The period may have moved back, so the caption and the base for the next question are read
    // from NAST again.
    readPeriod();
}

// Keeps the old period and caption if NAST cannot be opened. datses is set first so that use()
// opens the table in the session whose cursor is read below.
void FMMAIN::readPeriod()
{
    platform::DataSession *data = session();
    vx::VxProc *vx = vx::VxProc::instance();
    if (!data || !vx)
        return;
    vx->datses = 1;
    if (vx->use(u"NAST"_s, u"NAST"_s)) {
        platform::Cursor *nast = data->cursor(u"NAST"_s);
        nast->first();
        m_obdobi = int(nast->row().integer(u"obdobi"_s));
        setClosingCaption();
        data->close(u"NAST"_s);
    }
}

// The import erases the present data, so every condition is checked before anything is touched:
// consent, a password that has been set, a matching password, a chosen folder and the old folders
// inside it. The first one not met ends the task.
void FMMAIN::impDos()
{
    auto &messages = platform::messages();
    if (messages.box(u"Opravdu nahrát data z původní verze skladu ?"_s + u"\n\n"_s
                         + u"Všechna data v tomto programu budou vymazána!"_s,
                     platform::Box::YesNo | platform::Box::Question,
                     msgcap())
        != platform::Answer::Yes) {
        messages.box(u"Data nebyla nahrána."_s, platform::Box::Stop, msgcap());
        return;
    }
    if (!ImportPassword::isSet()) {
        messages.box(u"Heslo pro nahrání dat z DOS skladu není nastaveno."_s + u'\n'
                         + u"Správce ho nastaví tlačítkem „Heslo pro nahrání dat z DOS skladu“."_s,
                     platform::Box::Stop,
                     msgcap());
        return;
    }
    // A cancelled prompt becomes an empty string and is then compared like any typed password.
    const QString typed
        = passwordPrompt(this, u"Zadejte heslo pro smazání:"_s, u"Heslo"_s).value_or(QString());
    if (!ImportPassword::matches(typed)) {
        messages.box(u"Nebylo zadáno správné heslo."_s, platform::Box::Stop, msgcap());
        return;
    }
    const QString folder = folderPrompt(
        this, u"Zadejte složku, kde se nacházení složky CIS a DBFS původního skladu."_s);
    // Cancelling the folder choice ends the task without a message, while a folder lacking the old
    // data is reported.
    if (folder.isEmpty())
        return;
    if (!model::ImportDos::hasOldFolders(folder)) {
        messages.box(u"Byla zadána nesprává cesta."_s, platform::Box::Stop, msgcap());
        return;
    }
    platform::DataSession *data = session();
    vx::VxProc *vx = vx::VxProc::instance();
    if (!data || !vx)
        return;
    HiddenDuringTask hidden(*this);
    closeDefaultTables();
    // The import hands its review back through this function, which shows it in a window. run() is
    // called in the same statement, so the captured form and session are alive for as long as it
    // works.
    model::ImportDos(*data, msgcap(), [this, data](const model::ImportDos::Review &review) {
        reviewWindow(*data, review, this);
    }).run(folder);
    closeDefaultTables();
    // The imported data may carry another period, so the caption is read anew; the users table,
    // closed just above, is opened again as start() leaves it.
    readPeriod();
    vx::UsersTable::open(*vx);
}

// Sets the password that impDos() asks for. The right is checked again here, independent of the
// state of the button.
void FMMAIN::hesloDos()
{
    auto &messages = platform::messages();
    if (!usersButtonAllowed()) {
        messages.box(u"Nemáte právo přístupu."_s, platform::Box::Stop, msgcap());
        return;
    }
    const auto first
        = passwordPrompt(this, u"Heslo pro nahrání dat z DOS skladu"_s, u"Nové heslo"_s);
    // Cancelling and confirming an empty box are treated alike, so an empty password cannot be set
    // through this form.
    if (!first || first->isEmpty()) {
        messages.box(u"Heslo nebylo změněno."_s, platform::Box::Information, msgcap());
        return;
    }
    const auto again
        = passwordPrompt(this, u"Heslo pro nahrání dat z DOS skladu"_s, u"Nové heslo znovu"_s);
    // A cancelled second prompt is reported as a mismatch, and the earlier password stays in
    // force.
    if (!again || *again != *first) {
        messages.box(u"Hesla se neshodují, heslo nebylo změněno."_s, platform::Box::Stop, msgcap());
        return;
    }
    // A failure to store carries its own text, which is added to the message so the user sees the
    // cause.
    if (auto done = ImportPassword::set(*first); !done) {
        messages.box(
            u"Heslo nebylo změněno."_s + u'\n' + done.error().text, platform::Box::Stop, msgcap());
        return;
    }
    messages.box(u"Heslo pro nahrání dat z DOS skladu bylo nastaveno."_s,
                 platform::Box::Information,
                 msgcap());
}

} // namespace shell
