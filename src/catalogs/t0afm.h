// T0Afm: the print dialog of the partner directory: partners by code range and name, in one
// of three orders, printed in detail (RAFM1) or as addresses only (RAFM2).
#pragma once

#include "catalogprint.h"

namespace catalogs {

class T0Afm : public CatalogPrint
{
    Q_OBJECT

public:
    explicit T0Afm(vx::FormManager &manager);

    static void registerIn(shell::FrmReg &registry);

    bool usefiles() override;
    bool selectRows() override;
    QString layout() const override;

protected:
    void addVariables(platform::ReportData &data) const override;
};

} // namespace catalogs
