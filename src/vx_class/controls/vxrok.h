// The year box: four digits.
#pragma once

#include "maskbox.h"

namespace vx {

class VxRok : public MaskBox
{
    Q_OBJECT

public:
    explicit VxRok(const QString &name = QStringLiteral("vx_rok1"), QWidget *parent = nullptr);
};

} // namespace vx
