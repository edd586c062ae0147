// One column of the framework grid as the form sets it up in code.
#pragma once

#include "search.h"

#include <platform/record.h>

#include <QColor>
#include <QString>

#include <functional>

namespace vx {

struct GridColumn
{
    enum class Cell {
        Text,       // a plain cell
        SearchBox,  // right click searches the column's field
        SearchBoxV, // as SearchBox; Enter and a double click call the form's vyber()
        CheckBox    // a tick box; Enter does nothing
    };

    QString header; // the caption
    QString field;  // the bound field of the grid's cursor
    QString mask;   // input mask for the search ("9", "X", "!")
    QString format; // format code for the search
    int width = 0;  // pixels; 0 leaves the default
    bool readOnly = true;
    Cell cell = Cell::Text;
    char fieldtype = 'C';   // the searched type: "C" text, "N" number, "D" date
    Search::Seek fieldseek; // the search's positioning instead of its walk; empty: the walk
    QString fieldalias;     // the alias searched while it is open; else the grid's cursor
    std::function<QColor(const platform::Record &)> backColor; // per row, optional
    Qt::Alignment alignment = {};                              // default: by the field's type
    QColor headerColor;      // the caption's text colour; pure blue offers sorting in the menu
    bool headerBold = false; // a bold caption: a click on it sorts by the column
};

} // namespace vx
