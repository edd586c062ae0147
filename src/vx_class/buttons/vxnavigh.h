// The horizontal navigation bar: first, previous, next, last and a close button (Esc).
#pragma once

#include <QWidget>

namespace platform {
class DataSession;
}

namespace vx {

class VxNavigH : public QWidget
{
    Q_OBJECT

public:
    VxNavigH(platform::DataSession *session,
             const QString &name = QStringLiteral("vx_navigh"),
             QWidget *parent = nullptr);
    QString nalias; // the table to move in; empty: the current alias

signals:
    /// After every move (the placing form's fmrefresh).
    void fmrefresh();
    /// The fifth button (Esc): the placing form decides what it does.
    void closeRequested();

private:
    platform::DataSession *m_session;
};

} // namespace vx
