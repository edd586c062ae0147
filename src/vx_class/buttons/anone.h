// The yes/no button pair of a dialog: " ano" answers 1, " ne" (and Esc) answers 2, and either
// closes the dialog.
#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace vx {

class AnoNe : public QWidget
{
    Q_OBJECT

public:
    explicit AnoNe(const QString &name = QStringLiteral("ano_ne"), QWidget *parent = nullptr);
    /// The answer: 1 yes, 2 no, 0 while none was given.
    int volba() const { return m_volba; }
    QPushButton *ano() const { return m_ano; }
    QPushButton *ne() const { return m_ne; }

signals:
    void answered(int volba);

private:
    void answer(int volba);

    QPushButton *m_ano;
    QPushButton *m_ne;
    int m_volba = 0;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace vx
