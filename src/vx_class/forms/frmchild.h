// The base of list, overview, document and print-condition screens.
#pragma once

#include "frmparent.h"

namespace vx {

class FrmChild : public FrmParent
{
    Q_OBJECT

public:
    explicit FrmChild(FormManager &manager, QWidget *parent = nullptr)
        : FrmParent(manager, parent)
    {
        setWindowTitle(QStringLiteral("frmChild"));
    }
};

} // namespace vx
