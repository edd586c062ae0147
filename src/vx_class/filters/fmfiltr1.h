// fmfiltr1: the condition editor of one saved filter.
#pragma once

#include "fmulozeny1.h"

#include <vector>

class QTableWidget;

namespace vx {

/// The conditions of a FILTRY row, one grid row each, with the candidate fields of its table.
/// Only the save button writes FILTRY (and closes the screen); Esc and the close box write
/// nothing.
class fmfiltr1 : public FmUlozeny1
{
    Q_OBJECT

public:
    /// The grid's columns.
    enum Column {
        Spojka,
        Zavorka1,
        Nazev,
        Typ,
        Relace,
        Hodnota1,
        Hodnota2,
        Zavorka2,
        Nahoru,
        Dolu
    };

    explicit fmfiltr1(FormManager &manager, QWidget *parent = nullptr);

    /// Opens the filter `args.id`; false (the screen is not created) without one.
    bool init(const FormArgs &args) override;

    /// A condition row as the grid holds it.
    struct Row
    {
        FiltrPodminka podminka;
        QString nazev; // the display text
        QString typ;   // the type letter, blank for a path that is no candidate
    };
    const std::vector<Row> &rows() const { return m_rows; }
    QTableWidget *grid() const { return m_grid; }

    /// The relation texts a row's field offers.
    QStringList relationTexts(int row) const;

    // What the user does.
    void pridej();         // the current candidate becomes a new row
    void odstran();        // the current row goes
    void posun(int delta); // the current row exchanges with the one above (-1) or below
    void setCurrentRow(int row);
    /// Sets a cell: the connective, a parenthesis, the relation's position (1-based) or a value.
    void setCell(int row, Column column, const QString &value);
    bool ulozit();

private:
    void show(int current);
    // The model's change of a cell, without redrawing the grid (the cell's own editor is live).
    bool apply(int row, Column column, const QString &value);
    void normaliseFirst();

    QTableWidget *m_grid = nullptr;
    std::vector<Row> m_rows;
    qint64 m_id = 0;
    bool m_showing = false;
};

} // namespace vx
