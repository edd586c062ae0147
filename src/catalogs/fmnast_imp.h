// FMNAST_IMP: the import definitions that document entry runs for receipts and issues.
#pragma once

#include "twopagecatalog.h"

namespace catalogs {

class FmNastImp : public TwoPageCatalog
{
    Q_OBJECT

public:
    static constexpr int Right = 34;

    explicit FmNastImp(vx::FormManager &manager);

protected:
    bool prepareTables() override;
};

} // namespace catalogs
