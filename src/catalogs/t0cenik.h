// T0Cenik: the print dialog of the price list: items by code range and name, in one of five
// orders, printed with RCENIK1.
#pragma once

#include "catalogprint.h"

namespace catalogs {

class T0Cenik : public CatalogPrint
{
    Q_OBJECT

public:
    explicit T0Cenik(vx::FormManager &manager);

    static void registerIn(shell::FrmReg &registry);

    bool usefiles() override;
    bool selectRows() override;
    QString layout() const override { return u"RCENIK1"_qs; }
    /// "Kód: lo - hi" and "Název: text", joined by " & ", of the blocks pressed.
    QString podminka() const;

protected:
    void addVariables(platform::ReportData &data) const override;
};

} // namespace catalogs
