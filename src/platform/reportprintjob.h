// ReportPrintJob: prints a ReportDocument on a printer as one job.
#pragma once

#include "reportdocument.h"
#include "reportpagerange.h"
#include "result.h"

class QPrinter;

namespace platform {

class ReportPrintJob
{
public:
    /// Prints the range's pages with its copies as one job. The printer makes the copies
    /// when it can; otherwise the pages are repeated in the job. Fails when the range holds
    /// no page or the printer refuses the job.
    static Result<void>
    print(const ReportDocument &doc, QPrinter &printer, const ReportPageRange &range);
};

} // namespace platform
