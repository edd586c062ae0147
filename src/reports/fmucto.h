// FMUCTO: the accounting postings of a range of periods, in five groupings, printed or written
// to the export table that the accounting program reads.
#pragma once

#include "uctopostings.h"

#include <platform/reportdata.h>
#include <vx_class/forms/frmchild.h>

#include <functional>

class QLabel;

namespace shell {
class CntTisk;
class FrmReg;
} // namespace shell

namespace vx {
class MaskBox;
class VxComboBox;
class VxOptionGroup;
} // namespace vx

namespace reports {

class FMUCTO : public vx::FrmChild
{
    Q_OBJECT

public:
    static constexpr int Right = 15; // the reports of the menu "Sestavy"

    explicit FMUCTO(vx::FormManager &manager);
    ~FMUCTO() override;

    /// Registers the screen as "FMUCTO".
    static void registerIn(shell::FrmReg &registry);

    bool usefiles() override;
    /// Opens only for a user with the reports right allowed; both periods start at the open one.
    bool init(const vx::FormArgs &args) override;

    /// The selection the controls hold.
    UctoPostings::Selection selection() const;
    /// Without a file, prints the chosen grouping through its layout; with one, writes the
    /// grouping to the export table in that file. False when the postings could not be read
    /// or the file not written (the user has been told why by the caller or here).
    bool tiskni(const QString &file = QString());
    /// "export": writes the export file of the settings (or UCT_SKL.DBF in the working folder)
    /// and says where, or that it could not.
    bool exportuj();
    /// The export file: exp_ucto of the settings, else the default in the working folder.
    QString exportFile();

    /// What printing hands the print service; tests replace it. Default: vx().tiskw.
    std::function<void(const QString &, const platform::ReportData &)> printer;

    vx::VxComboBox *cmbSklad;
    vx::VxComboBox *cmbSkup;
    vx::MaskBox *txtObd1;
    vx::MaskBox *txtObd2;
    vx::VxOptionGroup *optSestava;
    shell::CntTisk *cnt_tisk;

private:
    QString m_lastError;
};

} // namespace reports
