// FMASK: the warehouses; one that holds a balance row cannot be deleted.
#pragma once

#include "twopagecatalog.h"

namespace catalogs {

class FmAsk : public TwoPageCatalog
{
    Q_OBJECT

public:
    static constexpr int Right = 24;

    explicit FmAsk(vx::FormManager &manager);
};

} // namespace catalogs
