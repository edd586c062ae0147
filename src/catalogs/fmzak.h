// FMZAK: the jobs.
#pragma once

#include "twopagecatalog.h"

namespace catalogs {

class FmZak : public TwoPageCatalog
{
    Q_OBJECT

public:
    static constexpr int Right = 23;

    explicit FmZak(vx::FormManager &manager);
};

} // namespace catalogs
