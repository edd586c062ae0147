/*
 * Sets up a service window in one call: modality and colours first, then its place, either
 * stretched over the main window or centred. A null form is ignored.
 */
#include "vxnastform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vx {

void VxNastForm::apply(
    QWidget *form, const QIcon &icon, bool roztah, QWidget *mainWindow, bool dark)
{
    if (!form)
        return;
    form->setWindowModality(Qt::ApplicationModal);
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    form->setAutoFillBackground(true);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, dark ? QColor(128, 128, 128) : QColor(240, 240, 240));
    form->setPalette(palette);
    if (!icon.isNull())
        form->setWindowIcon(icon);
    // A main window too small to cover, or none, falls through to centring.
    if (roztah && mainWindow && mainWindow->height() > 150 && mainWindow->width() > 100) {
        const QRect main = mainWindow->geometry();
        // A main window 1000 by 700 at left 50 gives left 60, top 10, width 980, height 660; the
        // buttons below then move to x 895 and 810.
        form->setGeometry(main.left() + 10, 10, main.width() - 20, main.height() - 40);
        if (auto *close = form->findChild<QWidget *>(u"vx_konec1"_s))
            close->move(form->width() - 85, close->y());
        if (auto *help = form->findChild<QWidget *>(u"vx_help1"_s))
            help->move(form->width() - 170, help->y());
        return;
    }
    // Centres over the main window, else the parent, else the primary screen.
    const QWidget *over = mainWindow ? mainWindow : form->parentWidget();
    const QRect area = over ? over->geometry()
                            : (QGuiApplication::primaryScreen()
                                   ? QGuiApplication::primaryScreen()->availableGeometry()
                                   : QRect(0, 0, 1024, 768));
    QRect frame = form->frameGeometry();
    frame.moveCenter(area.center());
    form->move(frame.topLeft());
}

} // namespace vx
