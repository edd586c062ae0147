// The password box: at most ten characters, only ASCII letters and digits, one "*" shown per
// character.
#pragma once

#include "tbox.h"

namespace vx {

class VxHeslo : public TBox
{
    Q_OBJECT

public:
    explicit VxHeslo(const QString &name, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace vx
