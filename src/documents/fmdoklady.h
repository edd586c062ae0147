// FmDoklady: the list of every stored stock document, with a kind filter, opening a document
// read-only or for correction, and printing a copy.
#pragma once

#include <model/doklad_tisk.h>
#include <vx_class/forms/frmchild.h>

#include <QString>

class QLabel;
class QMenu;
class QPushButton;

namespace platform {
class Cursor;
}

namespace vx {
class VxComboBox;
}

namespace shell {
class FrmReg;
class ListGrid;
} // namespace shell

namespace documents {

class FmDoklady : public vx::FrmChild
{
    Q_OBJECT

public:
    static constexpr int Right = 14; // the toolbar's "doklady"

    FmDoklady(vx::FormManager &manager, shell::FrmReg &registry);

    /// Registers the screen as "FMDOKLADY"; it opens only for a user with the right allowed.
    static void registerIn(shell::FrmReg &registry);
    /// The window title by which the correction form finds the list.
    static QString windowTitleText();

    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;

    /// Opens the current row's document: for correction (FMDOKLAD_O) or read-only (FMDOKLAD).
    /// Without a current row nothing happens.
    void vyber() override { vyber(false); }
    void vyber(bool oprava);
    /// "Opravit": the period and transfer checks, then the correction form.
    void opravit();
    /// " tisk": reads the current row's document afresh and prints it.
    void tisk();
    /// The kind filter (a value of model::Pohyb::druhy()).
    void filtruj(int druh);
    /// Takes the document's new header values into its row after a correction.
    void aktualizuj(qint64 id);

    /// The shortcut menu of " otevřít" ("Otevřít doklad", "Opravit"), owned by the caller.
    QMenu *createShortcutMenu();

    platform::Cursor *xpoh() const;
    shell::ListGrid *grid() const { return m_grid; }
    vx::VxComboBox *kinds() const { return m_druhy; }
    QPushButton *openButton() const { return m_otevrit; }
    QPushButton *printButton() const { return m_tisk; }
    int id_druh() const { return m_idDruh; }
    int openPeriod() const { return m_obdobi; }

    /// The printing of a copy; tests replace the print dialog.
    model::DokladPrinter printer;

private:
    bool buildList();

    shell::FrmReg &m_registry;
    shell::ListGrid *m_grid;
    QPushButton *m_otevrit;
    QPushButton *m_tisk;
    QLabel *m_zobrazit;
    vx::VxComboBox *m_druhy;
    int m_idDruh = 0;
    int m_obdobi = 0;
    int m_pocdesNak = 2;
};

} // namespace documents
