// The main application window: the MDI area that holds every non-modal screen.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace shell {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return m_area; }

private:
    QMdiArea *m_area;
};

} // namespace shell
