// The button bar container: a frame kept 4 pixels narrower than the bar and the save button.
#pragma once

#include <QWidget>

class QFrame;
class QHBoxLayout;

namespace vx {

class CmdButton;

class Buttons : public QWidget
{
    Q_OBJECT

public:
    explicit Buttons(const QString &name = QStringLiteral("Buttons1"), QWidget *parent = nullptr);

    /// `Cmdbutton1`, the save picture; the placing form gives it its tooltip and action.
    CmdButton *saveButton() const { return m_save; }
    /// Appends a button of the placing form to the bar.
    void addButton(QWidget *button);
    QFrame *shape() const { return m_shape; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QFrame *m_shape;
    QHBoxLayout *m_layout;
    CmdButton *m_save;
};

} // namespace vx
