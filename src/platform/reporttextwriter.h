// ReportTextWriter: renders pages of a ReportDocument as plain text for character printers
// and text exports: a grid of columns (10 per inch, or the layout's textcolumns across the
// page) and lines (6 per inch); texts land in the cell nearest their place, horizontal lines
// and box edges become "-". Lines lose trailing blanks; pages end with a form feed.
#pragma once

#include "reportdocument.h"
#include "reportpagerange.h"
#include "result.h"

#include <QString>

namespace platform {

class ReportTextWriter
{
public:
    /// The text of the range (copies repeat it), pages separated by "\f", lines by "\n".
    static Result<QString> render(const ReportDocument &doc, const ReportPageRange &range = {});
    /// Writes render() as UTF-8 (with a byte-order mark when `bom`), lines ended by CR LF,
    /// through a temporary file; errors as ReportPdfWriter::write.
    static Result<void> write(const ReportDocument &doc,
                              const QString &path,
                              const ReportPageRange &range = {},
                              bool bom = true);
};

} // namespace platform
