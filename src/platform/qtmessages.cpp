// Messages shown with Qt widgets.
#include "qtmessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <map>

using namespace Qt::StringLiterals;

namespace platform {

// How long a passing wait window stays when nothing else removes it.
static constexpr int WaitWindowMilliseconds = 5000;

// Calls `action` on the first key press or mouse click anywhere in the application.
class AnyInputFilter : public QObject
{
public:
    explicit AnyInputFilter(std::function<void()> action, QObject *parent = nullptr)
        : QObject(parent)
        , m_action(std::move(action))
    {
        // Installed on the application object, so it sees the events of every widget; the
        // QApplication must already exist.
        qApp->installEventFilter(this);
    }
    ~AnyInputFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // Runs the action from the event loop, after the current event is dealt with, because
            // the action may close the window that owns this filter. With `this` as context the
            // call is dropped if the filter is gone by then.
            if (m_action)
                QTimer::singleShot(0, this, m_action);
            break;
        default:
            break;
        }
        // The event is not swallowed: the key or click still reaches its widget.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

// A box shows "\r" (the line break of the old texts) as a line break too.
static QString plainLines(QString text)
{
    // The pair must be replaced first, otherwise "\r\n" would end up as two line breaks.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

// The role only guides how Qt arranges and treats a button; box() finds the answer by the button
// itself.
static QMessageBox::ButtonRole roleOf(int answer)
{
    switch (answer) {
    case Answer::Cancel:
    case Answer::Abort:
        return QMessageBox::RejectRole;
    case Answer::Yes:
        return QMessageBox::YesRole;
    case Answer::No:
        return QMessageBox::NoRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

static QMessageBox::Icon qtIcon(int type)
{
    switch (iconOf(type)) {
    case Box::Stop:
        return QMessageBox::Critical;
    case Box::Question:
        return QMessageBox::Question;
    case Box::Warning:
        return QMessageBox::Warning;
    case Box::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QtMessages::~QtMessages()
{
    // After the application is gone no widget may be touched.
    if (QCoreApplication::instance() && m_waitWindow)
        delete m_waitWindow.data();
}

QString QtMessages::buttonText(int answer)
{
    switch (answer) {
    case Answer::Ok:
        return u"OK"_s;
    case Answer::Cancel:
        return u"Storno"_s;
    case Answer::Abort:
        return u"Přerušit"_s;
    case Answer::Retry:
        return u"Opakovat"_s;
    case Answer::Ignore:
        return u"Ignorovat"_s;
    case Answer::Yes:
        return u"Ano"_s;
    case Answer::No:
        return u"Ne"_s;
    default:
        return QString();
    }
}

int QtMessages::box(const QString &text, int type, const QString &title)
{
    // A wait window stays on top of other windows, so it is removed before the box opens.
    clearWait();
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    // Texts often carry data (names, file names): never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(plainLines(text));
    box.setIcon(qtIcon(type));
    // For type 292 (256 + 32 + 4) the buttons are Yes and No, and No is both the preselected and
    // the escape answer, so Enter and Esc both return 7.
    const ButtonSet set = buttonsOf(type);
    const int preselected = defaultAnswer(type);
    const int escape = escapeAnswer(type);
    std::map<QAbstractButton *, int> answers;
    for (int i = 0; i < set.count; ++i) {
        const int answer = set.buttons[i];
        QPushButton *button = box.addButton(buttonText(answer), roleOf(answer));
        answers[button] = answer;
        if (answer == preselected)
            box.setDefaultButton(button);
        if (answer == escape)
            box.setEscapeButton(button);
    }
    box.exec();
    // Looked up by pointer, because the return value of exec() is not an answer number when the
    // buttons are custom ones.
    const auto found = answers.find(box.clickedButton());
    if (found != answers.end())
        return found->second;
    // Reached when the box ended without one of the buttons above. For Abort/Retry/Ignore escape
    // is 0, so the preselected answer is returned.
    return escape != 0 ? escape : preselected;
}

QLabel *QtMessages::makeWindow(const QString &text)
{
    // Has no parent and deletes itself on close, so callers end it with close(). The flags keep it
    // from taking the focus from the window the user works in.
    auto *window = new QLabel;
    window->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(u"vxwait"_s);
    window->setTextFormat(Qt::PlainText);
    window->setText(plainLines(text));
    window->setMargin(8);
    window->setFrameStyle(QFrame::Box | QFrame::Plain);
    window->setAutoFillBackground(true);
    // The size must be settled before move(), which uses the width.
    window->adjustSize();
    QWidget *active = QApplication::activeWindow();
    QScreen *screen = active ? active->screen() : QGuiApplication::primaryScreen();
    const QRect area = active ? active->frameGeometry()
                              : (screen ? screen->availableGeometry() : QRect(0, 0, 800, 600));
    // Puts the window 8 pixels inside the top right corner of the active window, or else of the
    // screen. In the 800 x 600 fallback area a label 200 wide lands at x = 799 - 200 - 8 = 591, y
    // = 8.
    window->move(area.right() - window->width() - 8, area.top() + 8);
    return window;
}

void QtMessages::wait(const QString &text)
{
    clearWait();
    QLabel *window = makeWindow(text);
    m_waitWindow = window;
    // The window is the filter's parent, so both die together and the lambda never sees a deleted
    // window. The timer below uses the window as its context for the same reason.
    auto *filter = new AnyInputFilter([window] { window->close(); }, window);
    Q_UNUSED(filter);
    QTimer::singleShot(WaitWindowMilliseconds, window, &QWidget::close);
    window->show();
    // The work goes on without the event loop: paint now.
    window->repaint();
}

void QtMessages::clearWait()
{
    if (m_waitWindow)
        m_waitWindow->close();
    // close() only schedules the deletion, so the pointer is dropped now and no later call meets
    // the closing window.
    m_waitWindow.clear();
}

QWidget *QtMessages::waitWindow() const
{
    return m_waitWindow.data();
}

void QtMessages::waitKey(const QString &text)
{
    clearWait();
    QLabel *window = makeWindow(text);
    // Blocks the caller while the application still handles its events. The window is not stored
    // in m_waitWindow, so a clearWait() during the loop leaves it open. The filter is declared
    // after the loop and therefore destroyed before it, which keeps the captured reference valid.
    QEventLoop loop;
    AnyInputFilter filter([&loop] { loop.quit(); });
    window->show();
    loop.exec();
    window->close();
}

bool QtMessages::errorDialog(const ErrorReport &report)
{
    clearWait();
    // When a handler is set it decides alone, and no Qt box is shown.
    if (m_errorDialog)
        return m_errorDialog(report);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(report.title);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Critical);
    // One arg() call with three values fills the places in a single pass, so a "%1" or "%2" inside
    // the error text is shown as it is.
    box.setText(u"Ve vykonávání programu nastal chybový stav !\n\nČíslo chyby: %1\nPopis chyby: "
                "%2\nProgram: %3\n\nInformujte správce programu !"_s.arg(
                    report.code, report.text, report.program));
    QPushButton *goOn = box.addButton(u" POKRAČOVAT"_s, QMessageBox::AcceptRole);
    QPushButton *end = box.addButton(u"UKONČIT PROGRAM"_s, QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    // Enter and Esc both continue.
    box.setEscapeButton(goOn);
    box.exec();
    // Only a click on the end button gives false; a box closed in any other way lets the program
    // go on.
    return box.clickedButton() != end;
}

} // namespace platform
