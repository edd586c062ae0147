// The whole-number box: ten digits, its content selected on entry.
#pragma once

#include "maskbox.h"

namespace vx {

class VxVars : public MaskBox
{
    Q_OBJECT

public:
    explicit VxVars(const QString &name = QStringLiteral("vx_vars1"), QWidget *parent = nullptr);
};

} // namespace vx
