// FMSTR: the cost centres.
#pragma once

#include "twopagecatalog.h"

namespace catalogs {

class FmStr : public TwoPageCatalog
{
    Q_OBJECT

public:
    static constexpr int Right = 23;

    explicit FmStr(vx::FormManager &manager);
};

} // namespace catalogs
