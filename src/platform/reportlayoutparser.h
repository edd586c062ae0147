// ReportLayoutParser: reads the layout file format.
//
// A layout file is UTF-8 text, one statement per line; "#" starts a comment line. A statement
// is a keyword followed by attributes `name=value`; a value with blanks is written in double
// quotes, with \" and \\ inside. Statements:
//   layout name=RPRIJ title="Příjemka"
//   page size=A4 orientation=portrait margins="top right bottom left" textcolumns=96
//   font family="DejaVu Sans" size=9
//   group name=G expr="..." newpage=no                (outermost first)
//   total name=T sum="expr" | count [expr="condition"] reset=report|page|G
//   band title|pageheader|groupheader|detail|groupfooter|summary|pagefooter
//        height=mm [group=G] [when="condition"] [reprint=yes: a group header again on
//        every page its group goes on to]
//     text  x= y= w= h= value="..."   [align= size= bold= italic= family= wrap= when=]
//     field x= y= w= h= expr="..." [mask="..." blankzero=yes] [the same options as text]
//     line  x= y= w= h= [width=0.2]   (from x,y to x+w,y+h)
//     box   x= y= w= h= [width=0.2 fill=yes]
//   end
// Every error names the line and what is wrong, in Czech.
#pragma once

#include "reportlayout.h"
#include "result.h"

#include <QString>

namespace platform {

class ReportLayoutParser
{
public:
    /// Parses `text`; `source` (a layout or file name) starts each error message.
    static Result<ReportLayout> parse(const QString &text, const QString &source);
    /// Reads and parses the file at `path`.
    static Result<ReportLayout> load(const QString &path);
    /// The page's width and height in millimetres after orientation.
    static QSizeF pageSizeMm(const ReportPageSetup &page);
};

} // namespace platform
