// FMCRADY: the number series of documents; a series the settings name cannot be deleted.
#pragma once

#include "twopagecatalog.h"

namespace catalogs {

class FmCrady : public TwoPageCatalog
{
    Q_OBJECT

public:
    static constexpr int Right = 33;

    explicit FmCrady(vx::FormManager &manager);
};

} // namespace catalogs
