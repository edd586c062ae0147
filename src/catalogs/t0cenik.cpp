/*
 * Drives a print dialog over the CENIK table. usefiles opens the tables and shapes the code range
 * from the NAST row, selectRows joins the account to the items and sorts them, and addVariables
 * passes the pressed conditions to the report as text.
 */
#include "t0cenik.h"

#include <platform/cursor.h>
#include <platform/tabledef.h>
#include <shell/frmreg.h>
#include <shell/shellglobals.h>
#include <shell/vxpodm.h>
#include <vx_class/controls/vxoptiongroup.h>

using namespace Qt::StringLiterals;

namespace catalogs {

T0Cenik::T0Cenik(vx::FormManager &manager)
    : CatalogPrint(manager,
                   u"T0CENIK"_s,
                   {u"Detailní sestava"_s},
                   u"Kód položky"_s,
                   u"Název položky"_s,
                   {u"ID"_s, u"Kód položky"_s, u"Název"_s, u"Účet / kód"_s, u"Účet / název"_s})
{
    setWindowTitle(u"Tisky z ceníku"_s);
}

void T0Cenik::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(u"T0CENIK"_s, [](vx::FormManager &manager) -> vx::FrmParent * {
        return new T0Cenik(manager);
    });
}

bool T0Cenik::usefiles()
{
    for (const char16_t *table : {u"FIRMA", u"NAST", u"CENIK", u"CENIK_U"})
        if (!useTable(QString::fromUtf16(table), QString::fromUtf16(table))) {
            uklid();
            return false;
        }
    // These defaults of four digits stand when NAST has no row.
    int length = 4;
    bool digits = true;
    if (platform::Cursor *nast = session().cursor(u"NAST"_s); nast && nast->first()) {
        // The clamp keeps the code between 1 and 8 characters, whatever the row holds.
        length = std::clamp(int(nast->row().integer(u"ckod_len"_s)), 1, 8);
        digits = nast->row().logical(u"ckod_num"_s);
    }
    podmKod->txImask = shell::shellGlobals().ckod_imask.left(length);
    podmKod->setup(m_codeCaption);
    // With length 4, a numeric code starts with the range 0000 to 9999, and other codes with an
    // empty lower bound and ZZZZ.
    if (digits)
        podmKod->setValues(QString(length, u'0'), QString(length, u'9'));
    else
        podmKod->setValues(QString(), QString(length, u'Z'));
    return true;
}

bool T0Cenik::selectRows()
{
    const platform::TableDef *cenik = platform::findTable(u"CENIK"_s);
    if (!cenik)
        return false;
    std::vector<platform::FieldDef> fields = cenik->fields;
    // The field list follows the order of the SELECT columns: ucet comes last because COALESCE
    // stands after t.*.
    fields.push_back({u"ucet"_s, 'N', 8, 0});
    static const QStringList orders[] = {{u"id"_s},
                                         {u"klic"_s, u"id"_s},
                                         {u"nazev"_s, u"id"_s},
                                         {u"ucet"_s, u"klic"_s, u"id"_s},
                                         {u"ucet"_s, u"nazev"_s, u"id"_s}};
    // Clamped to 1 to 5, so that option - 1 stays inside orders.
    const int option = std::clamp(optTrideni->value(), 1, 5);
    // The left join keeps items that have no CENIK_U row; their ucet becomes 0, so they sort among
    // the zero accounts.
    return fill(u"SELECT t.*, COALESCE(u.ucet, 0) FROM CENIK t LEFT JOIN CENIK_U u ON u.id = "
                "t.id_ucto"_s,
                fields,
                false,
                u"nazev"_s,
                40,
                u"nazev2"_s,
                orders[option - 1]);
}

QString T0Cenik::podminka() const
{
    // With neither block active the list stays empty and so does the text.
    QStringList parts;
    if (podmKod->active())
        parts << u"Kód: "_s + podmKod->text1().trimmed() + u" - "_s + podmKod->text2().trimmed();
    if (podmNazev->active())
        parts << u"Název: "_s + podmNazev->text1().trimmed();
    return parts.join(u" & "_s);
}

void T0Cenik::addVariables(platform::ReportData &data) const
{
    data.setVariable(u"podminka"_s, platform::ReportValue::text(podminka()));
}

} // namespace catalogs
