// ReportResult: what a report builder tells the chooser about the RESULT it made: the grid
// columns in field order, the sort choices and, for the inventory list, its date.
#pragma once

#include <platform/date.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace reports {

struct ReportResult
{
    struct Column
    {
        QString field;
        QString caption;     // empty: the header shows the field name
        bool amount = false; // shown with the mask "999,999,999.99"
    };
    /// A sort choice: its caption and the fields its tag orders by.
    struct Sort
    {
        QString caption;
        QStringList fields;
    };

    std::vector<Column> columns;
    std::vector<Sort> trideni;
    platform::Date kDatu; // INV: the date the list stands at
};

} // namespace reports
