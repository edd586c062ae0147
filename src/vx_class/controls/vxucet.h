// The account number box: five digits.
#pragma once

#include "maskbox.h"

namespace vx {

class VxUcet : public MaskBox
{
    Q_OBJECT

public:
    explicit VxUcet(const QString &name = QStringLiteral("vx_ucet1"), QWidget *parent = nullptr);
};

} // namespace vx
