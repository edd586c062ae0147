// fmfiltry: the list of the saved filters of a table.
#pragma once

#include "fmulozene.h"

namespace vx {

class fmfiltry : public FmUlozene
{
    Q_OBJECT

public:
    explicit fmfiltry(FormManager &manager, QWidget *parent = nullptr);
};

} // namespace vx
