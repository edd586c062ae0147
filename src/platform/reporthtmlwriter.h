// ReportHtmlWriter: writes pages of a ReportDocument as one HTML file, every page a box of
// the paper's size with its items at their positions. All text is escaped.
#pragma once

#include "reportdocument.h"
#include "reportpagerange.h"
#include "result.h"

#include <QString>

namespace platform {

class ReportHtmlWriter
{
public:
    /// The HTML text of the range (copies repeat it).
    static Result<QString> render(const ReportDocument &doc, const ReportPageRange &range = {});
    /// Writes render() as UTF-8 with a byte-order mark through a temporary file; errors as
    /// ReportPdfWriter::write.
    static Result<void>
    write(const ReportDocument &doc, const QString &path, const ReportPageRange &range = {});
};

} // namespace platform
