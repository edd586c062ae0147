/*
 * Sets up the main window around an MDI area as its central widget, whose scroll bars appear only
 * when its contents need them.
 */
#include "mainwindow.h"

#include <QMdiArea>

using namespace Qt::StringLiterals;

namespace shell {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea(this))
{
    setObjectName(u"hlavni_okno"_s);
    setWindowTitle(u"TAVRO-win"_s);
    m_area->setObjectName(u"mdiArea"_s);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    resize(1024, 720);
}

} // namespace shell
