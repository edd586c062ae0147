// ReportLayout: the parsed form of a layout file: page setup, groups, totals and bands.
// Positions and sizes are millimetres; x from the left margin, y from the band's top.
#pragma once

#include "reportexpression.h"

#include <QList>
#include <QString>

namespace platform {

struct ReportFontSpec
{
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
};

struct ReportElement
{
    enum class Kind { Text, Field, Line, Box };
    enum class Align { Left, Center, Right };

    Kind kind = Kind::Text;
    int line = 0;                      // line of the layout file, for messages
    double x = 0, y = 0, w = 0, h = 0; // Line: x,y to x+w,y+h
    QString text;                      // Text
    ReportExpression expression;       // Field
    QString mask;                      // Field
    bool blankZero = false;            // Field: a zero number shows nothing
    bool wrap = false;                 // Text, Field: break into lines inside the box
    Align align = Align::Left;
    ReportFontSpec font;
    double penWidth = 0.2;      // Line, Box
    bool fill = false;          // Box: filled light grey
    ReportExpression printWhen; // empty: always
};

struct ReportBand
{
    enum class Type { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

    Type type = Type::Detail;
    int line = 0;
    QString group; // GroupHeader, GroupFooter: the group's name
    double height = 0;
    bool reprint = false; // GroupHeader: again at the top of every page its group goes on to
    ReportExpression printWhen;
    QList<ReportElement> elements;
};

struct ReportGroup
{
    QString name;
    ReportExpression expression;
    bool newPage = false; // each group after the first starts a new page
};

struct ReportTotal
{
    enum class Kind { Sum, Count };

    QString name;
    Kind kind = Kind::Sum;
    ReportExpression expression; // Sum: the value added per row; Count: empty or a condition
    QString reset;               // "" report, "page", or a group's name
};

struct ReportPageSetup
{
    QString size = QStringLiteral("A4"); // A4, A5, A3, Letter
    bool landscape = false;
    double top = 12, right = 12, bottom = 12, left = 15; // margins, mm
    int textColumns = 0; // plain text: columns per line, 0 = from the width
};

struct ReportLayout
{
    QString name;
    QString title;
    ReportPageSetup page;
    ReportFontSpec font;       // default font of the elements
    QList<ReportGroup> groups; // outermost first
    QList<ReportTotal> totals;
    QList<ReportBand> bands;

    /// The band of `type` (and `group` for group bands), or nullptr.
    const ReportBand *band(ReportBand::Type type, const QString &group = {}) const
    {
        for (const ReportBand &b : bands) {
            if (b.type == type && b.group.compare(group, Qt::CaseInsensitive) == 0)
                return &b;
        }
        return nullptr;
    }
};

} // namespace platform
