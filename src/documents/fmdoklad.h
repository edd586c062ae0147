// FmDoklad: the entry form of a new receipt or issue, entered line by line and saved through
// posting, and the read-only view of a saved document.
#pragma once

#include <model/doklad_tisk.h>
#include <platform/currency.h>
#include <vx_class/forms/frmchild.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QProgressDialog;
class QPushButton;

namespace platform {
class DataSession;
class Record;
} // namespace platform

namespace model {
class Doklad;
class Stav;
} // namespace model

namespace shell {
class CntAfm;
class CntCenik;
class FrmReg;
class VStav;
} // namespace shell

namespace vx {
class MaskBox;
class TBox;
class VxComboBox;
class VxDatum;
class VxGrid;
class VxPageFrame;
} // namespace vx

namespace documents {

class FmDoklad : public vx::FrmChild
{
    Q_OBJECT

public:
    static constexpr int RightPrijem = 11; // the toolbar's "příjem"
    static constexpr int RightVydej = 12;  // the toolbar's "výdej"

    explicit FmDoklad(vx::FormManager &manager);
    ~FmDoklad() override;

    /// Registers the screen as "FMDOKLAD"; a new document opens only under the right of its
    /// direction.
    static void registerIn(shell::FrmReg &registry);

    bool usefiles() override;
    /// id 0: a new document of direction par1; otherwise document id, read-only.
    bool init(const vx::FormArgs &args) override;

    /// Shows the controls of `druh`: its counterparty, the stock warehouse, the amount mask.
    void nastavForm(int druh);
    /// Loads the current line into the line boxes (a new line past the end).
    void nactiPol();
    /// The arithmetic on leaving a line box ("MNOZST", "CENA", "CASTKA").
    void valid(const QString &box);
    /// The check on leaving the date box; false keeps the focus there.
    bool validDatum();
    /// " potvrdit": takes the line boxes into the current line.
    void potvrdit();
    /// "Přidat položku", "Vymazat položku", "Předchozí záznam", "Další záznam".
    void pridat();
    void vymazat();
    void predchozi();
    void dalsi();
    /// " uložit": the checks, the confirmation, the stock test, posting and the next document.
    bool ulozit();
    /// " konec".
    void konec();
    /// " import": runs the import program of the window's direction and completes its lines
    /// from the price list and the stock; an answer that cannot be read changes nothing.
    void importuj();
    /// The recalculation: scales a new receipt's amounts to a total the user types.
    void prepocet();

    int smer() const { return m_smer; }
    int druh() const;
    qint64 idAsk() const;
    qint64 idAskp() const;
    /// The ask warehouse whose balance the lines are taken from.
    qint64 skladZasob() const;
    model::Doklad *doklad() const { return m_doklad.get(); }
    bool novyRadek() const { return m_novyRadek; }
    int lineCount() const;

    vx::VxPageFrame *pages() const { return m_pages; }
    vx::MaskBox *cislo() const { return m_cislo; }
    vx::VxDatum *datum() const { return m_datum; }
    vx::VxComboBox *druhBox() const { return m_druh; }
    vx::VxComboBox *askBox() const { return m_ask; }
    vx::VxComboBox *askpBox() const { return m_askp; }
    vx::VxComboBox *strBox() const { return m_str; }
    vx::VxComboBox *zakazBox() const { return m_zakaz; }
    shell::CntAfm *afm() const { return m_afm; }
    shell::CntCenik *cenik() const { return m_cenik; }
    shell::VStav *vstav() const { return m_vstav; }
    vx::MaskBox *mnozst() const { return m_mnozst; }
    vx::MaskBox *cena() const { return m_cena; }
    vx::MaskBox *castka() const { return m_castka; }
    vx::MaskBox *celkem() const { return m_celkem; }
    vx::VxGrid *grid() const { return m_grid; }
    QLabel *label(const QString &name) const;
    QPushButton *button(const QString &name) const;

    // Pieces the correction form shares with this form.
    /// A right-aligned number box.
    static vx::MaskBox *numberBox(const QString &name, const QString &mask, QWidget *parent);
    /// A row of a header page: the label `text` named `labelName` beside `control`; moves `row`
    /// on.
    static QLabel *headerRow(QGridLayout &grid,
                             int &row,
                             const QString &labelName,
                             const QString &text,
                             QWidget *control);
    /// The mask of stock amounts: "9 999 999.99" for 2 decimals, else "999 999.999".
    static QString amountMask(int pocdesNak);
    /// Rows (text, id) of a two-column query for a list.
    static std::vector<std::pair<QString, QVariant>> listRows(platform::DataSession &session,
                                                              const QString &sql);
    /// The job list: "- - -" (0) first, then the jobs, closed ones only when `allJobs`.
    static std::vector<std::pair<QString, QVariant>> jobRows(platform::DataSession &session,
                                                             bool allJobs);
    /// The kinds of a direction with their names: 1 to 6, or 11 to 19.
    static std::vector<std::pair<QString, QVariant>> kindRows(int smer);
    /// The window takes the direction's colour of the settings, when one is set.
    static void paintDirection(QWidget &window, platform::DataSession &session, int smer);
    /// The record numbers of the session's DOKLADP in entry order.
    static std::vector<qint64> lineIds(platform::DataSession &session, const model::Doklad &doklad);

    /// A header field shown in a control: a date box, a list (by its value) or a text box.
    struct Bound
    {
        QString field;
        QWidget *control;
    };
    static void showFields(const platform::Record &header, const std::vector<Bound> &bound);
    static void takeFields(platform::Record &header, const std::vector<Bound> &bound);

    /// The printing after a save; tests replace the print dialog.
    model::DokladPrinter printer;
    /// Gets the import's wait window once it shows; tests press its button here.
    std::function<void(QProgressDialog &)> importShown;
    /// Asks for a text (prompt, title, default); nullopt when cancelled. An input box unless
    /// tests replace it.
    std::function<std::optional<QString>(const QString &, const QString &, const QString &)>
        askText;

    /// Runs between the stock test and posting; tests act as another workstation here.
    std::function<void()> beforePosting;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeaderPage(QWidget *page);
    void buildLinesPage(QWidget *page);
    void buildButtonBar(QWidget *bar);
    void fillLists(bool allJobs);
    void showHeader();
    /// The header, the counterparty of its kind, the lines from the first and the total.
    void showDocument();
    void takeHeader();
    void applyDirection();
    void refreshEnablement();
    void itemSearched();
    void goToLine(int index); // -1 or past the end: a new line
    std::vector<qint64> lineIds() const { return lineIds(session(), *m_doklad); }
    void refreshTotal();
    void showLine(platform::Currency qty, platform::Currency price, platform::Currency amount);
    platform::Currency boxValue(vx::MaskBox *box) const;
    void setBoxValue(vx::MaskBox *box, platform::Currency value) const;
    bool checkLinesBeforePosting();
    bool stockTest();
    bool movedAnything() const;
    void nextDocument();
    void stop(const QString &text) const;

    std::unique_ptr<model::Doklad> m_doklad;
    std::unique_ptr<model::Stav> m_stav;
    int m_smer = 1;
    bool m_readOnly = false;
    bool m_novyRadek = true;
    bool m_followingGrid = false;
    int m_line = 0; // index of the current line in entry order
    int m_obdobi = 0;
    int m_pocdesNak = 2;

    vx::VxPageFrame *m_pages = nullptr;
    vx::MaskBox *m_cislo = nullptr;
    vx::VxDatum *m_datum = nullptr;
    vx::VxComboBox *m_druh = nullptr;
    vx::VxComboBox *m_ask = nullptr;
    vx::VxComboBox *m_askp = nullptr;
    vx::VxComboBox *m_str = nullptr;
    vx::VxComboBox *m_zakaz = nullptr;
    vx::TBox *m_poznamka = nullptr;
    vx::TBox *m_dodDl = nullptr;
    vx::TBox *m_dodFa = nullptr;
    shell::CntAfm *m_afm = nullptr;
    shell::CntCenik *m_cenik = nullptr;
    shell::VStav *m_vstav = nullptr;
    vx::MaskBox *m_mnozst = nullptr;
    vx::MaskBox *m_cena = nullptr;
    vx::MaskBox *m_castka = nullptr;
    vx::MaskBox *m_celkem = nullptr;
    vx::VxGrid *m_grid = nullptr;
    std::vector<Bound> m_bound;
};

} // namespace documents
