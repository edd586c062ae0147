// The close button "K O N E C": Esc presses it, and it closes its window.
#pragma once

#include <QPointer>
#include <QPushButton>

namespace vx {

class VxKonec : public QPushButton
{
    Q_OBJECT

public:
    explicit VxKonec(const QString &name = QStringLiteral("vx_konec1"), QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace vx
