// ReportPdfWriter: writes pages of a ReportDocument as a PDF file.
#pragma once

#include "reportdocument.h"
#include "reportpagerange.h"
#include "result.h"

#include <QString>

namespace platform {

class ReportPdfWriter
{
public:
    /// Writes the range (copies repeat it) to `path` through a temporary file, so that a
    /// failure leaves no partial file and keeps an older one. ErrorCode::Storage when the
    /// file cannot be written, ErrorCode::Invalid when the range holds no page.
    static Result<void> write(const ReportDocument &doc,
                              const QString &path,
                              const ReportPageRange &range = {},
                              const ReportProgress &progress = {});
};

} // namespace platform
