// A pair of years joined by "-"; no order is kept beyond the boxes' own masks.
#pragma once

#include <QWidget>

namespace vx {

class VxRok;

class Vx2Rok : public QWidget
{
    Q_OBJECT

public:
    explicit Vx2Rok(const QString &name = QStringLiteral("vx_2rok1"), QWidget *parent = nullptr);
    VxRok *from() const { return m_from; }
    VxRok *to() const { return m_to; }

private:
    VxRok *m_from;
    VxRok *m_to;
};

} // namespace vx
