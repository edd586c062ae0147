// ReportRtfWriter: writes pages of a ReportDocument as RTF (the word-processor export), each
// item a shape at its place on the page (texts in borderless text boxes).
#pragma once

#include "reportdocument.h"
#include "reportpagerange.h"
#include "result.h"

#include <QByteArray>
#include <QString>

namespace platform {

class ReportRtfWriter
{
public:
    /// The RTF text of the range (copies repeat it); pure 7-bit ASCII, other letters as \uN.
    static Result<QByteArray> render(const ReportDocument &doc, const ReportPageRange &range = {});
    /// Writes render() through a temporary file; errors as ReportPdfWriter::write.
    static Result<void>
    write(const ReportDocument &doc, const QString &path, const ReportPageRange &range = {});
};

} // namespace platform
