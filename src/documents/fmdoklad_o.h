// FMDOKLAD_O: the correction of a posted receipt or issue, its header and its lines' quantities,
// prices and amounts, saved with the re-valuation of the later movements.
#pragma once

#include "fmdoklad.h"

#include <vx_class/forms/frmchild.h>

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace model {
class Doklad;
class Oprava;
} // namespace model

namespace shell {
class CntAfm;
class FrmReg;
} // namespace shell

namespace vx {
class MaskBox;
class TBox;
class VxComboBox;
class VxDatum;
class VxGrid;
} // namespace vx

namespace documents {

class FmDokladO1;

class FmDokladO : public vx::FrmChild
{
    Q_OBJECT

public:
    explicit FmDokladO(vx::FormManager &manager);
    ~FmDokladO() override;

    /// Registers the screen as "FMDOKLAD_O"; it opens only under the document list's right.
    static void registerIn(shell::FrmReg &registry);

    bool usefiles() override;
    /// Reads document `id`; the direction is the stored one.
    bool init(const vx::FormArgs &args) override;

    /// Kinds 1 and 11 show the partner, every other kind the cost centre.
    void nastavForm(int druh);
    /// The check on leaving the date box: the date must stay in the document's period.
    bool validDatum();
    /// "Opravit řádek": the line dialog for the current line.
    void opravitRadek();
    /// "Vynulovat": the current line to 0; the next line becomes current.
    void vynulovat();
    /// " uložit": the checks, the question, then the check and the re-valuation.
    bool ulozit();
    /// " konec": closes without a question; nothing is written.
    void konec();

    /// The current line (0-based, in position order) and the number of lines.
    int currentLine() const { return m_line; }
    void setCurrentLine(int index);
    int lineCount() const;

    int smer() const { return m_smer; }
    model::Doklad *doklad() const { return m_doklad.get(); }
    vx::MaskBox *cislo() const { return m_cislo; }
    vx::VxDatum *datum() const { return m_datum; }
    vx::VxComboBox *druhBox() const { return m_druh; }
    vx::VxComboBox *askBox() const { return m_ask; }
    vx::VxComboBox *strBox() const { return m_str; }
    vx::VxComboBox *zakazBox() const { return m_zakaz; }
    vx::TBox *poznamka() const { return m_poznamka; }
    shell::CntAfm *afm() const { return m_afm; }
    vx::MaskBox *celkem() const { return m_celkem; }
    vx::VxGrid *grid() const { return m_grid; }
    QLabel *label(const QString &name) const;
    QPushButton *button(const QString &name) const;

    /// Runs the line dialog; the dialog's own run() unless tests replace it.
    std::function<int(FmDokladO1 &dialog)> runLineDialog;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader(QWidget *page);
    void buildButtonBar(QWidget *bar);
    void fillLists();
    void applyDirection();
    void showHeader();
    void takeHeader();
    void refreshTotal();
    std::vector<qint64> lineIds() const;
    /// Puts DOKLADP on the current line; false when there are no lines.
    bool goToCurrent();
    void stop(const QString &text) const;

    std::unique_ptr<model::Doklad> m_doklad;
    std::unique_ptr<model::Oprava> m_oprava;
    int m_smer = 1;
    int m_line = 0;
    int m_pocdesNak = 2;

    vx::MaskBox *m_cislo = nullptr;
    vx::VxDatum *m_datum = nullptr;
    vx::VxComboBox *m_druh = nullptr;
    vx::VxComboBox *m_ask = nullptr;
    vx::VxComboBox *m_str = nullptr;
    vx::VxComboBox *m_zakaz = nullptr;
    vx::TBox *m_dodDl = nullptr;
    vx::TBox *m_dodFa = nullptr;
    vx::TBox *m_poznamka = nullptr;
    shell::CntAfm *m_afm = nullptr;
    vx::MaskBox *m_celkem = nullptr;
    vx::VxGrid *m_grid = nullptr;
    std::vector<FmDoklad::Bound> m_bound;
};

} // namespace documents
