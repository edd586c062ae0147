/*
 * Drives a print dialog over the AFM table. usefiles opens the tables and sets the code range,
 * selectRows turns the chosen order into a query run through fill, and layout and addVariables
 * give the report its form and its variables.
 */
#include "t0afm.h"

#include "fmafm.h"

#include <platform/tabledef.h>
#include <shell/frmreg.h>
#include <shell/vxpodm.h>
#include <vx_class/controls/vxoptiongroup.h>

using namespace Qt::StringLiterals;

namespace catalogs {

// The option texts match the orders in selectRows and the choice in layout by position, so
// reordering them here means changing those too.
T0Afm::T0Afm(vx::FormManager &manager)
    : CatalogPrint(manager,
                   u"T0AFM"_s,
                   {u"Detailní sestava"_s, u"Pouze adresy"_s},
                   u"Kód FM"_s,
                   u"Název FM"_s,
                   {u"ID"_s, u"Kód položky"_s, u"Název"_s})
{
    setWindowTitle(u"Tisky z adresáře partnerů"_s);
}

void T0Afm::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(
        u"T0AFM"_s, [](vx::FormManager &manager) -> vx::FrmParent * { return new T0Afm(manager); });
}

bool T0Afm::usefiles()
{
    for (const char16_t *table : {u"FIRMA", u"NAST", u"AFM"})
        if (!useTable(QString::fromUtf16(table), QString::fromUtf16(table))) {
            uklid();
            return false;
        }
    podmKod->txImask = u"9999999999"_s;
    podmKod->setup(m_codeCaption);
    podmKod->setValues(qint64(0), FmAfm::CodeLimit);
    return true;
}

bool T0Afm::selectRows()
{
    const platform::TableDef *afm = platform::findTable(u"AFM"_s);
    if (!afm)
        return false;
    static const QStringList orders[] = {{u"id"_s}, {u"kod"_s, u"id"_s}, {u"nazev1"_s, u"id"_s}};
    // Options count from 1 and the array from 0. Clamping keeps the index within 0 to 2, so a
    // value of 0 sorts by id.
    const int option = std::clamp(optTrideni->value(), 1, 3);
    return fill(u"SELECT t.* FROM AFM t"_s,
                afm->fields,
                true,
                u"nazev1"_s,
                60,
                u"nazev2"_s,
                orders[option - 1]);
}

QString T0Afm::layout() const
{
    return optTvar->value() == 2 ? u"RAFM2"_s : u"RAFM1"_s;
}

void T0Afm::addVariables(platform::ReportData &data) const
{
    // The directory's layouts get no condition text.
    data.setVariable(u"podminka"_s, platform::ReportValue::text(QString()));
}

} // namespace catalogs
