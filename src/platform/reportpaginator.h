// ReportPaginator: lays a layout out over its data, once, into a ReportDocument.
//
// Order: the title on the first page; the page header at the top and the page footer at the
// bottom of every page; for each row the footers of the groups that end (innermost first)
// and the headers of those that begin (outermost first), then the totals and the detail band;
// after the last row the remaining group footers and the summary. A band never splits: one
// that does not fit starts a new page, and a group header moves with the first detail band
// of its group, and one marked reprint=yes is drawn again under the page header of every page
// its group goes on to. An empty source still gives one page. `_PAGE` and `_PAGES` name the page
// number and the page count.
#pragma once

#include "reportdata.h"
#include "reportdocument.h"
#include "reportlayout.h"
#include "result.h"

namespace platform {

class ReportPaginator
{
public:
    /// Paginates `layout` over `data`; the first failing expression ends it with its error.
    static Result<ReportDocument> paginate(const ReportLayout &layout, const ReportData &data);
};

} // namespace platform
