// The command group: a column of buttons numbered from 1; its value is the last one pressed.
#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace vx {

class VxCommandGroup : public QWidget
{
    Q_OBJECT

public:
    /// Two buttons at first ("Command1", "Command2"), the first one chosen.
    explicit VxCommandGroup(const QString &name, QWidget *parent = nullptr);

    /// Replaces the buttons by `buttons`, which the group takes over, numbered 1, 2, ... in
    /// this order; the first one is chosen.
    void setButtons(const QList<QAbstractButton *> &buttons);
    int count() const;
    /// The button of that number, nullptr when there is none.
    QAbstractButton *button(int number) const;
    /// The chosen button: the one pressed last (0 when the group has none).
    int value() const { return m_value; }
    /// Chooses a button without pressing it; a number no button has changes nothing.
    void setValue(int number);

signals:
    /// A button was pressed; value() is already its number.
    void clicked(int number);

private:
    QButtonGroup *m_group;
    int m_value = 0;
};

} // namespace vx
