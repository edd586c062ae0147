/*
 * Supplies report engine tests with a layout and with rows that fit it. The layout's expressions
 * read the columns sklad, kod, nazev and castka through the alias R, and reportRows builds a
 * source with that alias and those columns, so a name changed on one side must change on the
 * other.
 */
#include "reportfixture.h"

#include <platform/reportlayoutparser.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testsupport {

// Three totals show three lifetimes: CELKEM sums the whole report, ZASKLAD starts again with each
// SKLAD group, and NASTRANE counts lines and starts again on each page.
QString reportFixtureLayout()
{
    return uR"L(layout name=RTEST title="Přehled skladů"
page size=A4 margins="10 10 10 10"
group name=SKLAD expr="R.sklad"
total name=CELKEM sum="R.castka"
total name=ZASKLAD sum="R.castka" reset=SKLAD
total name=NASTRANE count reset=page
band title height=10
  text x=0 y=0 w=120 h=8 value="Přehled skladů" size=14 bold=yes
end
band pageheader height=6
  text x=0 y=0 w=20 h=5 value="Kód" bold=yes
  text x=20 y=0 w=80 h=5 value="Název" bold=yes
  field x=130 y=0 w=60 h=5 expr="'Strana ' + alltstr(_PAGE) + ' z ' + alltstr(_PAGES)" align=right
  line x=0 y=5.5 w=190
end
band groupheader group=SKLAD height=6
  field x=0 y=0 w=100 h=6 expr="'Sklad ' + R.sklad" bold=yes
end
band detail height=5
  field x=0 y=0 w=20 h=5 expr="R.kod"
  field x=20 y=0 w=100 h=5 expr="R.nazev"
  field x=150 y=0 w=40 h=5 expr="R.castka" mask="999,999.99" align=right
end
band groupfooter group=SKLAD height=7
  field x=0 y=1 w=100 h=5 expr="'Celkem sklad ' + R.sklad"
  field x=150 y=1 w=40 h=5 expr="ZASKLAD" mask="999,999.99" align=right
end
band summary height=8
  text x=0 y=1 w=60 h=6 value="Celkem za sestavu" bold=yes
  field x=140 y=1 w=50 h=6 expr="CELKEM" mask="9,999,999.99" align=right bold=yes
  box x=0 y=0 w=190 h=8
end
band pagefooter height=6
  field x=0 y=0 w=100 h=5 expr="'Řádků na stránce: ' + alltstr(NASTRANE)" size=7
end
)L"_s;
}

platform::ReportLayout reportFixture()
{
    // A parse error is a non-fatal failure here, so the caller still gets a layout, an empty one.
    auto layout = platform::ReportLayoutParser::parse(reportFixtureLayout(), u"RTEST"_s);
    EXPECT_TRUE(layout.ok()) << layout.error().text.toStdString();
    return layout.ok() ? layout.value() : platform::ReportLayout();
}

std::unique_ptr<platform::ReportMemorySource> reportRows(int count)
{
    using platform::ReportValue;
    // The values given to addRow follow the order of these column names.
    auto rows = std::make_unique<platform::ReportMemorySource>(
        u"R"_s, QStringList{u"sklad"_s, u"kod"_s, u"nazev"_s, u"castka"_s});
    for (int i = 1; i <= count; ++i) {
        // The halves round up in favour of "A": with 5 rows the limit is 3, so rows 1 to 3 are "A"
        // and 4 and 5 are "B". Amounts carry four decimals, so row 2 holds 25000, which is 2.5000.
        rows->addRow({ReportValue::text(i <= (count + 1) / 2 ? u"A"_s : u"B"_s),
                      ReportValue::text(u"K%1"_s.arg(i, 3, 10, QChar(u'0'))),
                      ReportValue::text(u"Žluťoučký kůň %1"_s.arg(i)),
                      ReportValue::number(i * 10000 + 5000, 4)});
    }
    return rows;
}

} // namespace testsupport
