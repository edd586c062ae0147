// fm_login: the login dialog: working date, user by name or number, password, five attempts.
#include "fm_login.h"

#include <platform/messages.h>
#include <vx_class/controls/enterkey.h>
#include <vx_class/controls/passwordbox.h>
#include <vx_class/controls/vxhyperlink.h>
#include <vx_class/forms/vxform.h>
#include <vx_class/forms/vxnastform.h>

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

// The working date: entering it leaves its text unselected, so a key typed by habit does not
// replace the day.
class WorkingDateBox : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    // The base class has to run first, because it makes the selection that is removed here. The
    // cursor then stands at the day.
    void focusInEvent(QFocusEvent *event) override
    {
        QDateEdit::focusInEvent(event);
        lineEdit()->deselect();
        lineEdit()->setCursorPosition(0);
    }
};

} // namespace

// `check` is kept by reference and must outlive the dialog. `name` and `number` are the starting
// user, shown but not yet looked up.
fm_login::fm_login(LoginCheck &check, int number, const QString &name, QWidget *parent)
    : QDialog(parent)
    , m_check(check)
    , m_ujmeno(name)
    , m_ucislo(number)
{
    VxNastForm::apply(this);
    setObjectName(u"fm_login"_s);
    VxForm::modalFrame(*this, true);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    if (parent)
        setWindowTitle(parent->window()->windowTitle());

    auto *grid = new QGridLayout;
    m_datum = new WorkingDateBox(QDate::currentDate(), this);
    m_datum->setObjectName(u"uz_datum"_s);
    m_datum->setDisplayFormat(u"dd.MM.yyyy"_s);
    grid->addWidget(new QLabel(u"Dnešní datum:"_s, this), 0, 0);
    grid->addWidget(m_datum, 0, 1);

    m_jmeno = new QLineEdit(this);
    m_jmeno->setObjectName(u"ujmeno"_s);
    m_jmeno->setMaxLength(NameLength);
    m_jmeno->setText(m_ujmeno.trimmed());
    m_cislo = new QLineEdit(this);
    m_cislo->setObjectName(u"ucislo"_s);
    // The number is display only; showNumber fills it from the user found.
    m_cislo->setEnabled(false);
    m_cislo->setMaxLength(5);
    m_cislo->setAlignment(Qt::AlignRight);
    m_cislo->setFixedWidth(m_cislo->fontMetrics().horizontalAdvance(u"000000"_s) + 12);
    grid->addWidget(new QLabel(u"Jméno uživatele:"_s, this), 1, 0);
    grid->addWidget(m_jmeno, 1, 1);
    grid->addWidget(m_cislo, 1, 2);

    m_heslo = new PasswordBox(u"heslo"_s, this);
    grid->addWidget(new QLabel(u"Heslo:"_s, this), 2, 0);
    grid->addWidget(m_heslo, 2, 1);

    m_prihlasit = new QPushButton(u" Přihlásit"_s, this);
    m_prihlasit->setObjectName(u"prihlasit"_s);
    m_konec = new QPushButton(u" konec"_s, this);
    m_konec->setObjectName(u"konec"_s);
    // Enter moves from box to box; only on the button itself does it log in.
    for (QPushButton *button : {m_prihlasit, m_konec}) {
        // Buttons in a QDialog are auto-default, so Enter in a box would otherwise press one of
        // them.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The supplier's addresses; labels take no focus, so a click on one leaves no box.
    auto *links = new QVBoxLayout;
    links->addWidget(new VxHyperlink(u"lblWeb"_s, VxHyperlink::supplierWeb(), this));
    links->addWidget(new VxHyperlink(u"lblMail"_s, VxHyperlink::supplierMail(), this));
    auto *buttons = new QHBoxLayout;
    buttons->addLayout(links);
    buttons->addStretch();
    buttons->addWidget(m_prihlasit);
    buttons->addWidget(m_konec);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(m_datum, m_jmeno);
    setTabOrder(m_jmeno, m_heslo);
    setTabOrder(m_heslo, m_prihlasit);
    setTabOrder(m_prihlasit, m_konec);
    showNumber();

    // The event filter carries most of the dialog's rules: Enter as Tab, the checks on leaving a
    // box and the clearing of the password.
    m_jmeno->installEventFilter(this);
    m_heslo->installEventFilter(this);
    m_datum->installEventFilter(this);
    m_prihlasit->installEventFilter(this);
    // textEdited reports typing but not setText, so writing the found user's name into the box
    // keeps the lookup result.
    connect(m_jmeno, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_ujmeno = text;
        m_found.reset(); // a changed name must be checked again
    });
    connect(m_prihlasit, &QPushButton::clicked, this, &fm_login::pressLogin);
    connect(m_konec, &QPushButton::clicked, this, &fm_login::reject);
    EnterKey::install(this); // the end button; the boxes and the login button have their own
    m_jmeno->setFocus();
}

QDate fm_login::date() const
{
    return m_datum->date();
}

void fm_login::showNumber()
{
    m_cislo->setText(QString::number(m_ucislo));
}

// Takes one attempt and tells whether any remain. Going from 1 to 0 closes the dialog as refused.
// m_closing is set before the close so that the focus lost in closing does not start another
// check.
bool fm_login::useAttempt()
{
    if (m_upokusy > 0)
        --m_upokusy;
    if (m_upokusy > 0)
        return true;
    m_vrat = false;
    m_closing = true;
    QDialog::reject();
    return false;
}

// Looks up the typed text and keeps the user found for the password check. An unknown name costs
// an attempt, and the note appears only if the dialog stays open.
bool fm_login::nameLeft()
{
    std::optional<LoginCheck::User> user = m_check.find(m_ujmeno);
    if (!user) {
        m_found.reset();
        if (useAttempt())
            platform::messages().wait(u"Neznámý uživatel"_s);
        return false;
    }
    m_found = user;
    m_ucislo = user->number;
    // When the user was found by number, the box shows the name in its place. m_ujmeno takes the
    // full name, while the box gets it trimmed and cut to NameLength.
    if (user->byNumber) {
        m_ujmeno = user->name;
        m_jmeno->setText(user->name.trimmed().left(NameLength));
        m_heslo->clear();
    }
    showNumber();
    return true;
}

// A hit is kept until the name is edited or a lookup fails; a miss is not kept, so the next call
// searches again.
std::optional<LoginCheck::User> fm_login::currentUser()
{
    if (!m_found)
        m_found = m_check.find(m_ujmeno);
    return m_found;
}

// A right password only confirms the number here. Logging in is left to pressLogin, which checks
// the password again.
bool fm_login::passwordLeft()
{
    const std::optional<LoginCheck::User> user = currentUser();
    if (user && m_check.checkPassword(*user, m_heslo->text())) {
        m_ucislo = user->number;
        showNumber();
        return true;
    }
    useAttempt();
    return false;
}

void fm_login::pressLogin()
{
    // With no attempts left, or with Escape as the last key seen, the press closes the dialog
    // without checking anything.
    if (m_upokusy <= 0 || m_lastKeyEsc) {
        m_vrat = false;
        m_closing = true;
        QDialog::reject();
        return;
    }
    const std::optional<LoginCheck::User> user = currentUser();
    if (user && m_check.checkPassword(*user, m_heslo->text())) {
        m_ucislo = user->number;
        // The result must be set before accept, which ends the dialog.
        m_vrat = true;
        m_closing = true;
        accept();
        return;
    }
    m_vrat = false;
    platform::messages().box(
        u"Chybné jméno uživatele nebo heslo."_s, platform::Box::Stop, windowTitle());
    // The last attempt used here leaves the dialog open; the next press closes it unchecked.
    if (m_upokusy > 0)
        --m_upokusy;
}

void fm_login::refocus(QWidget *box)
{
    // Going back to a box that failed its check is no leaving of the box the focus was in.
    m_refocusing = true;
    // setFocus delivers the other box's FocusOut before it returns, so the flag has to cover just
    // this call.
    box->setFocus();
    m_refocusing = false;
}

// The end button and Escape come through here, so both leave with a refusal and with the leave
// checks switched off.
void fm_login::reject()
{
    m_vrat = false;
    m_closing = true;
    QDialog::reject();
}

void fm_login::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_lastKeyEsc = true;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool fm_login::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Noted for each key pressed in a watched box, so that leaving by Escape skips the checks
        // and any later key lifts that again.
        m_lastKeyEsc = key->key() == Qt::Key_Escape;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && watched != m_prihlasit) {
            // The focus moves as with Tab, so the FocusOut branch below checks the box being left.
            focusNextChild();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && watched == m_prihlasit) {
            pressLogin();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Entering the name or the password box empties the password, so it must be typed again
        // after a return to either.
        if (watched == m_jmeno)
            m_heslo->clear();
        else if (watched == m_heslo)
            m_heslo->clear();
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_prihlasit
               && m_nameRefusedByClick) {
        // The click that tried to leave a name box holding nobody does not press the button.
        m_nameRefusedByClick = false;
        return true;
    } else if (event->type() == QEvent::FocusOut && !m_closing && !m_lastKeyEsc && !m_refocusing) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Qt has already set the new focus widget when FocusOut arrives, so this is where the
        // focus is going.
        QWidget *next = QApplication::focusWidget();
        const bool leavesInside = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                                  || reason == Qt::MouseFocusReason
                                  || reason == Qt::OtherFocusReason;
        // Switching windows, opening a popup or going to the end button is no leaving: a user who
        // wants to quit must not lose an attempt or be held in the box.
        if (!leavesInside || next == m_konec || (next && next->window() != this))
            return QDialog::eventFilter(watched, event);
        if (watched == m_jmeno) {
            m_nameRefusedByClick = false;
            // nameLeft may have used the last attempt and closed the dialog, in which case the
            // focus must not be brought back.
            if (!nameLeft() && !m_closing) {
                // Set for a mouse click on the login button alone; the press that follows is then
                // swallowed by the branch above.
                m_nameRefusedByClick = next == m_prihlasit && reason == Qt::MouseFocusReason;
                // The box cannot be left while the name finds nobody.
                QTimer::singleShot(0, m_jmeno, [this] { refocus(m_jmeno); });
            }
        } else if (watched == m_heslo) {
            // The return is put off to the event loop because the focus change is still under way
            // here. The box as context drops the call if it is destroyed first.
            if (!passwordLeft() && !m_closing)
                QTimer::singleShot(0, m_heslo, [this] { refocus(m_heslo); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vx
