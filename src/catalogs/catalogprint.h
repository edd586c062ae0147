// CatalogPrint: the shape of the print dialogs of the price list and the directory: the form
// of the report, a code block and a name block, the order, and one print button that builds
// RESULT and hands its layout to the print service.
#pragma once

#include <platform/reportdata.h>
#include <vx_class/forms/frmchild.h>

#include <functional>
#include <optional>

class QPushButton;

namespace platform {
class Cursor;
}

namespace shell {
class FrmReg;
class VxPodm;
} // namespace shell

namespace vx {
class VxOptionGroup;
}

namespace catalogs {

class CatalogPrint : public vx::FrmChild
{
    Q_OBJECT

public:
    CatalogPrint(vx::FormManager &manager,
                 const QString &name,
                 const QStringList &forms,
                 const QString &codeCaption,
                 const QString &nameCaption,
                 const QStringList &orders);

    /// Builds RESULT from the choices; false when it could not be built.
    virtual bool selectRows() = 0;
    /// The layout of the chosen form.
    virtual QString layout() const = 0;
    /// The print button: "Není co tisknout." without rows, else the layout over RESULT.
    void tisk();
    platform::Cursor *result() const;

    /// The printing (the print service's dialog); tests replace it.
    std::function<void(const QString &, const platform::ReportData &)> printer;

    vx::VxOptionGroup *optTvar;
    shell::VxPodm *podmKod;
    shell::VxPodm *podmNazev;
    vx::VxOptionGroup *optTrideni;
    QPushButton *cmdTisk;

protected:
    /// Variables the layout reads besides the rows.
    virtual void addVariables(platform::ReportData &data) const { (void)data; }
    /// The name block's text, trimmed and upper-cased; nullopt while the block is off.
    std::optional<QString> typedName() const;
    /// Fills RESULT with `sql` (the table's rows and what is joined to them) under the chosen
    /// blocks: the code between the bounds (`codeAsNumber`: compared as numbers), the name
    /// and supplement (`nameField` padded to `nameWidth`, then `supplement`) containing the
    /// typed text; then orders it by `order` in Czech order.
    bool fill(const QString &sql,
              const std::vector<platform::FieldDef> &fields,
              bool codeAsNumber,
              const QString &nameField,
              int nameWidth,
              const QString &supplement,
              const QStringList &order);

    QString m_codeCaption;
};

} // namespace catalogs
