// The print-or-close pair of a print dialog: "tisk" answers 1, "konec" (and Esc) answers 2.
#pragma once

#include <QWidget>

class QPushButton;

namespace vx {

class TiskK : public QWidget
{
    Q_OBJECT

public:
    explicit TiskK(const QString &name = QStringLiteral("tisk_k"), QWidget *parent = nullptr);
    int volba() const { return m_volba; } // 1 print, 2 back without printing, 0 none yet
    QPushButton *tisk() const { return m_tisk; }
    QPushButton *konec() const { return m_konec; }

private:
    void answer(int volba);

    QPushButton *m_tisk;
    QPushButton *m_konec;
    int m_volba = 0;
};

} // namespace vx
