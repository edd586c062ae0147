// fm_uziv: the users form: add users, edit names and flags, remove passwords, open the rights.
#include "fm_uziv.h"

#include "security.h"
#include "usersmodel.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/controls/enterkey.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/forms/vxform.h>
#include <vx_class/tables/userstable.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

// Shows the users table in a grid and lets an administrator add users, edit them, clear passwords
// and open the rights editor. UsersModel stands between the grid and the table; after an insert or
// a visit to the rights editor the model is refreshed and returnToPosition finds the row again by
// the record number in pozice. Inserting takes two steps, insertAsked and then insertConfirmed.
// openRights loads the chosen user's rights into the shared Security object, and done puts the
// logged user's back. uzivatele opens the table, runs the form and restores the selected alias.
fm_uziv::fm_uziv(VxProc &vx,
                 platform::DataSession &session,
                 platform::Cursor &users,
                 QWidget *parent)
    : QDialog(parent)
    , m_vx(vx)
    , m_session(session)
    , m_users(users)
{
    setObjectName(u"fm_uziv"_s);
    VxForm::modalFrame(*this, false);

    m_model = new UsersModel(session, users, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(u"grid"_s);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    // Every column is in sight at the design size: each fits its header and its cells (the
    // asterisks of the password), and the name takes what the others leave.
    QHeaderView *header = m_grid->horizontalHeader();
    header->setStretchLastSection(false);
    for (int column = 0; column < UsersModel::ColumnCount; ++column) {
        if (column == UsersModel::Name)
            continue;
        // The fitted width gets 8 more pixels as spare room. The name column is skipped because it
        // is stretched below.
        m_grid->resizeColumnToContents(column);
        header->resizeSection(column, header->sectionSize(column) + 8);
    }
    header->setSectionResizeMode(UsersModel::Name, QHeaderView::Stretch);
    m_grid->installEventFilter(this);

    auto *vloz = new QPushButton(u"vlož"_s, this);
    vloz->setObjectName(u"vloz"_s);
    m_number = new QSpinBox(this);
    m_number->setObjectName(u"uzivatel"_s);
    m_number->setRange(0, 99999);
    // The number box and OK stay disabled until insertAsked gets a yes, so insertConfirmed cannot
    // be reached by a click before that.
    m_number->setEnabled(false);
    m_ok = new QPushButton(u"OK"_s, this);
    m_ok->setObjectName(u"ok"_s);
    m_ok->setEnabled(false);
    auto *nastav = new QPushButton(u"nastav"_s, this);
    nastav->setObjectName(u"nastav"_s);
    auto *konec = new QPushButton(u"konec"_s, this);
    konec->setObjectName(u"konec"_s);
    for (QPushButton *button : {vloz, m_ok, nastav, konec})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(vloz);
    buttons->addWidget(new QLabel(u"Uživatel:"_s, this));
    buttons->addWidget(m_number);
    buttons->addWidget(m_ok);
    buttons->addStretch();
    buttons->addWidget(nastav);
    buttons->addWidget(konec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(560, 360);
    setMinimumSize(560, 360);

    connect(vloz, &QPushButton::clicked, this, &fm_uziv::insertAsked);
    connect(m_ok, &QPushButton::clicked, this, &fm_uziv::insertConfirmed);
    connect(nastav, &QPushButton::clicked, this, &fm_uziv::openRights);
    connect(konec, &QPushButton::clicked, this, &fm_uziv::reject);
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, UsersModel::Name));
    EnterKey::install(this);
    m_grid->setFocus();
}

// First step of an insert: asks, proposes a number and enables the box and OK. Nothing is written
// until insertConfirmed runs.
void fm_uziv::insertAsked()
{
    const int answer = platform::messages().box(u"Vložit nového uživatele ?"_s,
                                                platform::Box::YesNo | platform::Box::Question,
                                                u"Vložení uživatele"_s);
    if (answer != platform::Answer::Yes) {
        m_grid->setFocus();
        return;
    }
    m_number->setEnabled(true);
    // One above the highest number in use, held to the range of the box: 41 proposes 42, while
    // 99999 proposes 99999 again, which is then already taken.
    m_number->setValue(std::min(UsersTable::highestNumber(m_session) + 1, 99999));
    m_ok->setEnabled(true);
    m_number->setFocus();
    m_number->selectAll();
}

void fm_uziv::insertConfirmed()
{
    const auto added = UsersTable::addUser(m_session, m_users, m_number->value());
    // A number already taken, or 0, adds nothing and says nothing; a table held by another
    // workstation is said, since the user would otherwise think the row was added.
    if (!added && added.error().code == platform::ErrorCode::Locked) {
        platform::messages().box(
            u"Tabulku uživatelů právě upravuje jiná stanice, uživatel nebyl vložen. Zkuste to za chvíli."_s,
            platform::Box::Stop,
            u"Vložení uživatele"_s);
    }
    // Both are disabled again after a failure too, so another try starts with "vlož".
    m_number->setEnabled(false);
    m_ok->setEnabled(false);
    m_model->refresh();
    // Only a successful insert moves the remembered position, to the new record. Otherwise the
    // grid goes back to the record remembered before, if there is one.
    if (added)
        pozice = added.value();
    returnToPosition();
    m_grid->setFocus();
}

void fm_uziv::openRights()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // The row is held by value, so its number and record number stay usable while the model and
    // the table cursor move on.
    const UsersModel::Row row = m_model->row(current.row());
    pozice = row.rowid;
    Security *security = Security::current();
    if (!security)
        return;
    // Security holds the rights of one user at a time. From here it holds those of the chosen
    // user, not of the logged one, until done() runs at the closing of the form.
    security->setUserId(row.number);
    security->restoreFromMemo();
    // The editor works on the current row of the users table: this row, by its record number.
    m_users.goTo(row.rowid);
    const QString name = fmprava.trimmed().isEmpty() ? u"FRMPRAVA"_s : fmprava.trimmed();
    // The pointer owns the editor even after setParent below; a QObject deleted first takes itself
    // off its parent's list, so it is not deleted twice. An object that is not a QDialog is
    // dropped without being shown.
    std::unique_ptr<QObject> editor = m_vx.exist(name);
    if (auto *dialog = qobject_cast<QDialog *>(editor.get())) {
        // The flags are passed along because setParent with a parent alone would clear the window
        // flags and embed the editor in this form as a plain child.
        dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
        dialog->setModal(true);
        dialog->exec();
    }
    m_model->refresh();
    returnToPosition();
}

// Searches by record number, since a grid row index may mean another user after a refresh. With no
// position (0), or a record no longer in the model, the current cell stays as it is.
void fm_uziv::returnToPosition()
{
    if (pozice == 0)
        return;
    const int row = m_model->rowOf(pozice);
    if (row >= 0)
        m_grid->setCurrentIndex(m_model->index(row, UsersModel::Name));
}

void fm_uziv::changeEvent(QEvent *event)
{
    // This event comes both when the window gains and when it loses activation; the second test
    // keeps only the gain, for example after a message box or the rights editor has closed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        returnToPosition();
        m_grid->setFocus();
    }
    QDialog::changeEvent(event);
}

// accept() and reject() of QDialog both end here, so the rights are restored however the form is
// closed.
void fm_uziv::done(int result)
{
    // Whatever was loaded for the rights editor, the logged user's rights are back.
    if (Security *security = Security::current()) {
        security->setUserId(security->loggedUser());
        security->restoreFromMemo();
    }
    QDialog::done(result);
}

// Sees the grid's key presses before the grid does; returning true swallows the key, so no cell
// editor is opened by it.
bool fm_uziv::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_grid->currentIndex();
        // Must come before the general test of the password column below, which could swallow
        // Delete as a key with text. The key is consumed whether the answer is yes or no.
        if (key->key() == Qt::Key_Delete && current.isValid()
            && current.column() == UsersModel::Password) {
            const QString name = m_model->row(current.row()).name;
            if (platform::messages().box(u"Zrušit heslo u uživatele "_s + name + u" ?"_s,
                                         platform::Box::YesNo | platform::Box::Question,
                                         u"Uživatelé"_s)
                == platform::Answer::Yes)
                m_model->clearPassword(current.row());
            return true;
        }
        // Enter has no effect in the two flag columns.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()
            && (current.column() == UsersModel::Admin || current.column() == UsersModel::Retired))
            return true;
        // Keys without text, such as the arrows, pass through, and Tab is let through by name, so
        // the user can still move out of the column.
        if (current.isValid() && current.column() == UsersModel::Password && !key->text().isEmpty()
            && key->key() != Qt::Key_Tab)
            return true; // typing in the password column stores nothing
    }
    return QDialog::eventFilter(watched, event);
}

void uzivatele(VxProc &vx, const QString &path, const QString &rightsForm, QWidget *parent)
{
    Q_UNUSED(path); // the table is always the one at cAppUziv
    // Opening the table and selecting its alias below changes the selection, so the alias in use
    // is noted first; it stays empty when there is no session.
    platform::DataSession *before = vx.sessions().current();
    const QString selected = before ? before->currentAlias() : QString();
    platform::Cursor *users = UsersTable::open(vx);
    // If the table does not open, no form appears and no message is given here; the alias is
    // restored all the same.
    if (users) {
        platform::DataSession &session = *UsersTable::session(vx);
        session.select(QString::fromLatin1(UsersTable::Alias));
        users->first();
        fm_uziv form(vx, session, *users, parent);
        if (!rightsForm.isEmpty())
            form.fmprava = rightsForm;
        if (!vx.FMIkona.isEmpty())
            form.setWindowIcon(QIcon(vx.FMIkona));
        if (!vx.FMText.isEmpty())
            form.setWindowTitle(vx.FMText);
        form.exec();
    }
    // The current session is asked for again, and the old alias is selected only if it is still
    // open there.
    if (platform::DataSession *session = vx.sessions().current();
        session && !selected.isEmpty() && session->isOpen(selected))
        session->select(selected);
}

} // namespace vx
