// FMUSKUP: the accounting groups of items: their stock account and the counter-accounts that
// replace the settings' ones per movement kind.
#pragma once

#include "twopagecatalog.h"

namespace catalogs {

class FmUskup : public TwoPageCatalog
{
    Q_OBJECT

public:
    static constexpr int Right = 25;

    explicit FmUskup(vx::FormManager &manager);

    /// Digits of an account: the settings' analytic digits (at least 2) plus 3.
    int accountDigits() const { return m_digits; }

protected:
    bool prepareTables() override;
    bool checkSave() override;

private:
    int m_digits = 5;
};

} // namespace catalogs
