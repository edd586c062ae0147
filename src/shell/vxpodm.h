// The condition block of the print and report screens: a from-to pair or a single value,
// switched on by a toggle button.
#pragma once

#include <QVariant>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vx {
class TBox;
}

namespace shell {

class VxPodm : public QWidget
{
    Q_OBJECT

public:
    explicit VxPodm(const QString &name, QWidget *parent = nullptr);

    int txPocet = 2;   // 2 a pair, 1 a single value
    QString txImask;   // input mask of the boxes
    int txWidth = 100; // width of the boxes

    /// Lays the block out by the properties above (call after setting them); the boxes are
    /// enabled exactly while Check1 is pressed.
    void setup(const QString &caption);
    /// The starting values; their type (text, number, date) is the type the pair compares by.
    void setValues(const QVariant &low, const QVariant &high = {});
    /// The block's refresh: enabled, Check1 is usable and the boxes follow it; disabled,
    /// nothing is.
    void refresh();

    bool active() const;
    QString text1() const;
    QString text2() const;
    QPushButton *check1() const { return m_check; }
    vx::TBox *box1() const { return m_text1; }
    vx::TBox *box2() const { return m_text2; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int compare(const QString &a, const QString &b) const;
    void leftLow();
    void leftHigh();

    QPushButton *m_check;
    vx::TBox *m_text1;
    QLabel *m_dash;
    vx::TBox *m_text2;
    QMetaType::Type m_kind = QMetaType::QString;
};

} // namespace shell
