// The plain text box of the input controls: no mask.
#pragma once

#include "tbox.h"

namespace vx {

class VxText : public TBox
{
    Q_OBJECT

public:
    explicit VxText(const QString &name = QStringLiteral("vx_text1"), QWidget *parent = nullptr);
};

} // namespace vx
