/*
 * Lets xlrd decode the first sheet and print it as JSON, which the shared python runner parses
 * into `book`; Excel dates are stored as numbers, so the script turns date cells into calendar
 * parts.
 */
#include "common/xlsreader.h"

#include "common/pythonjson.h"

namespace testsupport {

void readXls(const QString &path, QJsonObject &book)
{
    const char *script = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
rows = []
for r in range(sheet.nrows):
    row = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_DATE:
            row.append(list(xlrd.xldate_as_tuple(cell.value, book.datemode)[:3]))
        else:
            row.append(cell.value)
    rows.append(row)
print(json.dumps({'sheet': sheet.name, 'version': book.biff_version,
                  'encoding': book.encoding, 'rows': rows}))
)";
    // A fatal failure in the runner returns to here, and the caller has to check for it.
    runPythonReader(script, path, book);
}

} // namespace testsupport
