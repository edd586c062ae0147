// The price box: a number box "9 999 999 999.99" and the label "Kč".
#pragma once

#include <QWidget>

namespace vx {

class MaskBox;

class VxCena : public QWidget
{
    Q_OBJECT

public:
    explicit VxCena(const QString &name = QStringLiteral("vx_cena1"), QWidget *parent = nullptr);
    MaskBox *box() const { return m_box; }

private:
    MaskBox *m_box;
};

} // namespace vx
