/*
 * Gives a service dialog its modality, colours and icon, then fixes its place in one of two ways.
 * Either the form is stretched over the main window at once, or a Centring object is attached that
 * waits for each show event and moves the form then. The two exclude each other, as centring would
 * undo the stretched position.
 */
#include "vxnastform.h"

#include <vx_class/core/globals.h>

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

// Centres its form when it is shown: only then is the form's size known.
class Centring : public QObject
{
public:
    Centring(QWidget *form, QWidget *over)
        : QObject(form)
        , m_form(form)
        , m_over(over)
    {
        form->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form && event->type() == QEvent::Show && m_form->isWindow())
            centre();
        return false;
    }

private:
    void centre()
    {
        const QWidget *over = m_over ? m_over.data() : m_form->parentWidget();
        // The top-level window is taken because a child widget's frame is given in its parent's
        // coordinates, not the screen's.
        if (over)
            over = over->window();
        QRect area;
        if (over)
            area = over->frameGeometry();
        else if (const QScreen *screen = m_form->screen())
            area = screen->availableGeometry();
        else
            return;
        QRect frame = m_form->frameGeometry();
        frame.moveCenter(area.center());
        m_form->move(frame.topLeft());
    }

    QWidget *m_form;
    // The main window may go before the form does; the pointer then turns null and centre() falls
    // back to the form's parent.
    QPointer<QWidget> m_over;
};

} // namespace

void VxNastForm::apply(QWidget *form, bool roztah, QWidget *mainWindow, bool dark)
{
    if (!form)
        return;
    form->setWindowModality(Qt::ApplicationModal);
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    form->setAutoFillBackground(true);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, dark ? QColor(128, 128, 128) : QColor(240, 240, 240));
    form->setPalette(palette);
    if (const QString &icon = globals().cappicon; !icon.isEmpty())
        form->setWindowIcon(QIcon(icon));
    if (roztah && mainWindow && mainWindow->height() > 150 && mainWindow->width() > 100) {
        const QRect main = mainWindow->geometry();
        // A main window 1000 by 700 at left 50 gives a form 980 by 660 at 60, 10; vx_konec1 then
        // goes to x 895 and vx_help1 to x 810.
        form->setGeometry(main.left() + 10, 10, main.width() - 20, main.height() - 40);
        // Only the buttons the form holds move.
        if (auto *close = form->findChild<QWidget *>(u"vx_konec1"_s))
            close->move(form->width() - 85, close->y());
        if (auto *help = form->findChild<QWidget *>(u"vx_help1"_s))
            help->move(form->width() - 170, help->y());
        return;
    }
    // The form becomes the object's parent and deletes it with itself.
    new Centring(form, mainWindow);
}

} // namespace vx
