// FMMENY: the currencies; the table never stays empty and ratios stay positive.
#pragma once

#include "twopagecatalog.h"

namespace catalogs {

class FmMeny : public TwoPageCatalog
{
    Q_OBJECT

public:
    static constexpr int Right = 34;

    explicit FmMeny(vx::FormManager &manager);

protected:
    bool prepareTables() override;
    void boxLeft(const QString &field) override;
};

} // namespace catalogs
