// The letter bar: one button per letter of the Czech alphabet order (CH after H, no Q).
#pragma once

#include <QWidget>

namespace vx {

class VxAbcd : public QWidget
{
    Q_OBJECT

public:
    explicit VxAbcd(const QString &name = QStringLiteral("vx_abcd"), QWidget *parent = nullptr);
    /// The captions in their order.
    static QStringList letters();

signals:
    /// A letter button was pressed (the placing form's stisk).
    void stisk(const QString &letter);
};

} // namespace vx
