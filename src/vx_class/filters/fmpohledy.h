// fmpohledy: the list of the saved views of a table.
#pragma once

#include "fmulozene.h"

namespace vx {

class fmpohledy : public FmUlozene
{
    Q_OBJECT

public:
    explicit fmpohledy(FormManager &manager, QWidget *parent = nullptr);
};

} // namespace vx
