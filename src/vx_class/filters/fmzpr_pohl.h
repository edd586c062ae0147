// fmzpr_pohl: the query form: a saved view run with a saved filter, shown and exported.
#pragma once

#include <vx_class/forms/frmchild.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPushButton;

namespace platform {
class Cursor;
}

namespace vx {

class VxComboBox;
class VxGrid;

/// The views the user may see, of any table, and the filters of the chosen view's table. The
/// run button builds the query (PohledQuery: names checked against the schema, values bound)
/// into the cursor XDATA and shows it in the grid; the export buttons write the grid to a file.
class fmzpr_pohl : public FrmChild
{
    Q_OBJECT

public:
    explicit fmzpr_pohl(FormManager &manager, QWidget *parent = nullptr);

    /// Opens UZIVATEL, FILTRY and POHLEDY and fills the two boxes.
    bool usefiles() override;

    /// Asks for a filter value whose stored text begins with "?" (the prompt); nullopt when
    /// cancelled. An input box titled "Doplnění hodnoty filtru:" unless replaced.
    std::function<std::optional<QString>(const QString &prompt)> askValue;

    QStringList views() const;
    QStringList filters() const;
    /// Chooses the view shown as `text` and rebuilds the filter choices; false when none is.
    bool setView(const QString &text);
    bool setFilter(const QString &text);

    // The buttons.
    void provest();
    /// The first export button's work into `fileName` (its ending chooses the type).
    bool exportTo(const QString &fileName);
    /// The second export button: refuses without a shown result, else as the first.
    bool exportTo2(const QString &fileName);

    platform::Cursor *result() const;
    VxGrid *grid() const { return m_grid; }
    QPushButton *exportButton() const { return m_export; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void vyberTab();
    bool shown() const;

    VxComboBox *m_views = nullptr;
    VxComboBox *m_filters = nullptr;
    VxGrid *m_grid = nullptr;
    QPushButton *m_export = nullptr;
    QString m_tabulka;
};

} // namespace vx
