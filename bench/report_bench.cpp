// Report engine: paginating a long list with totals and masks, against building the same
// texts by hand.
#include "benchpair.h"

#include <platform/reportlayoutparser.h>
#include <platform/reportmemorysource.h>
#include <platform/reportpaginator.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rows = 2000;

const platform::ReportLayout &layout()
{
    // Parsed on the first call and kept for the life of the program, so later pagination rounds
    // reuse one layout.
    static const platform::ReportLayout parsed = platform::ReportLayoutParser::parse(uR"L(
total name=CELKEM sum="R.castka"
band pageheader height=6
  field x=100 y=0 w=80 h=5 expr="'Strana ' + alltstr(_PAGE) + ' z ' + alltstr(_PAGES)" align=right
end
band detail height=5
  field x=0 y=0 w=30 h=5 expr="R.kod"
  field x=30 y=0 w=100 h=5 expr="upper(R.nazev)"
  field x=140 y=0 w=40 h=5 expr="R.castka * 1.21" mask="9,999,999.99" align=right
end
band summary height=6
  field x=140 y=0 w=40 h=5 expr="CELKEM" mask="99,999,999.99" align=right
end
)L"_s,
                                                                                     u"RBENCH"_s)
                                                     .value();
    return parsed;
}

const platform::ReportMemorySource &rows()
{
    static const auto source = [] {
        auto s = std::make_unique<platform::ReportMemorySource>(
            u"R"_s, QStringList{u"kod"_s, u"nazev"_s, u"castka"_s});
        // Amounts are whole hundredths with two decimals: row 1 gets 1239, that is 12.39. The
        // formula must stay the same as in bareTexts, or the two sides work on different figures.
        for (int i = 0; i < Rows; ++i)
            s->addRow({platform::ReportValue::text(u"K%1"_s.arg(i)),
                       platform::ReportValue::text(u"Položka číslo %1"_s.arg(i)),
                       platform::ReportValue::number(i * 1234 + 5, 2)});
        return s;
    }();
    return *source;
}

void oursPaginate(benchmark::State &state)
{
    platform::ReportData data;
    // Built before the loop, so filling the source is not part of any round. ReportData keeps only
    // a pointer, which stays valid because the source is static.
    data.rows = &rows();
    for (auto _ : state) {
        auto doc = platform::ReportPaginator::paginate(layout(), data);
        benchmark::DoNotOptimize(doc.value().pageCount());
    }
}

void bareTexts(benchmark::State &state)
{
    for (auto _ : state) {
        QStringList texts;
        qint64 total = 0;
        for (int i = 0; i < Rows; ++i) {
            const qint64 units = i * 1234 + 5;
            total += units;
            // The 21 % is added in whole hundredths and cut off, not rounded: 1239 * 121 / 100
            // gives 1499, printed as 14.99.
            texts << u"K%1"_s.arg(i) << u"Položka číslo %1"_s.arg(i).toUpper()
                  << QString::number(units * 121 / 100 / 100.0, 'f', 2);
        }
        // The sum over 2,000 rows is 2,466,776,000 hundredths, more than a 32-bit int holds, hence
        // the qint64. It prints as 24667760.00.
        texts << QString::number(total / 100.0, 'f', 2);
        benchmark::DoNotOptimize(texts.size());
    }
}

} // namespace

TAVRO_BENCH_PAIR(report_list, oursPaginate, bareTexts);
