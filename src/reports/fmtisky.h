// FMTISKY: the report chooser: the thirteen stock reports, their filters, the result page with
// its sort orders and total, printing by layout name and export through the list grid.
#pragma once

#include "reportconditions.h"
#include "reportrequest.h"
#include "reportresult.h"

#include <platform/reportdata.h>
#include <vx_class/forms/frmchild.h>

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace shell {
class FrmReg;
class ListGrid;
class VxPodm;
} // namespace shell

namespace vx {
class MaskBox;
class VxComboBox;
class VxOptionGroup;
class VxPageFrame;
} // namespace vx

namespace reports {

class FMTISKY : public vx::FrmChild
{
    Q_OBJECT

public:
    static constexpr int Right = 15;

    explicit FMTISKY(vx::FormManager &manager);
    ~FMTISKY() override;

    /// Registers FMTISKY and makes it the stock status's "Tisky ze skladu".
    static void registerIn(shell::FrmReg &registry);
    /// Opens the chooser outside the registry, titled "Tisky ze skladu"; nullptr when refused.
    static FMTISKY *openDirect(vx::FormManager &manager);

    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;

    /// Enables the filters of report row `n` (0: row 1 at opening).
    void volby(int n);
    /// Runs the request (forced when `qqvyber`); false when it refuses.
    bool vyber(bool qqvyber);
    /// "Tisk sestavy" and "Export výsledku do souboru".
    void tisk();
    void exportResult();
    /// Sort choice `sort` (1-based) and direction of the result.
    void setSort(int sort, bool descending);

    /// The request the controls hold now; nullopt (after a message) when a box is wrong.
    std::optional<ReportRequest> request() const;
    const QString &qsestava() const { return m_qsestava; }
    const ReportResult &result() const { return m_result; }
    const ReportConditions &conditions() const { return m_conditions; }
    qint64 suma() const { return m_suma; }
    bool hasResult() const;

    /// Replaceable for tests: prints a layout over its data (vx::tiskw by default).
    std::function<void(const QString &, const platform::ReportData &)> printer;

    vx::VxPageFrame *pageFrame;
    vx::VxOptionGroup *optSestava;
    vx::VxComboBox *cmbAsk;
    shell::VxPodm *cZbo;
    shell::VxPodm *nZbo;
    vx::VxComboBox *cmbSkup;
    shell::VxPodm *obd;
    shell::VxPodm *obdk;
    vx::VxComboBox *cmbPoht;
    shell::VxPodm *dat;
    shell::VxPodm *datk;
    QCheckBox *chkPolozky;
    QPushButton *cmdVyber;
    QPushButton *cmdTisk;
    QPushButton *cmdExport;
    vx::VxOptionGroup *optTrid;
    vx::VxOptionGroup *optSmer;
    QLabel *lblPodminka;
    shell::ListGrid *grid;
    vx::MaskBox *txtSuma;

private:
    void nast_trid();
    void nastav_grid();
    void applySort();
    void showResultPage(bool on);

    std::vector<std::pair<QString, QString>> m_sestavy; // caption, code
    QString m_qsestava;
    std::optional<ReportRequest> m_remembered; // what built RESULT; none at opening
    ReportRequest m_built;                     // the request of the RESULT shown
    ReportResult m_result;
    ReportConditions m_conditions;
    qint64 m_suma = 0; // 10^-4
    QVBoxLayout *m_sortLayout = nullptr;
};

} // namespace reports
