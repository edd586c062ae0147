// Pagination: band order, groups and their totals, page breaks that never cut a band.
#include "support/reportfixture.h"

#include <platform/reportlayoutparser.h>
#include <platform/reportmapobject.h>
#include <platform/reportpaginator.h>

#include <gtest/gtest.h>

using namespace platform;
using testsupport::reportFixture;
using testsupport::reportRows;

// Lays out small reports with known rows and checks the finished pages item by item. Rows and a
// layout go through ReportPaginator::paginate, and texts() flattens a page to the trimmed strings
// of its text items, dropping other kinds. The list keeps the item order, so tests can compare a
// whole page or look at an entry's neighbour by index. ReportData is handed plain pointers to rows
// and map objects held by the test, so those must stay alive through the paginate call.
static QStringList texts(const ReportPage &page)
{
    QStringList out;
    for (const ReportItem &item : page.items) {
        if (item.kind == ReportItem::Kind::Text)
            out.append(item.text.trimmed());
    }
    return out;
}

TEST(ReportPaginator, GroupsCarryTheirOwnTotalsAndTheSummaryTheGrandTotal)
{
    const auto rows = reportRows(4);
    ReportData data;
    data.rows = rows.get();
    const auto doc = ReportPaginator::paginate(reportFixture(), data);
    // Has to stop the test on failure: value() on a failed result throws, so the checks below
    // would not run anyway.
    ASSERT_TRUE(doc.ok()) << doc.error().text.toStdString();
    ASSERT_EQ(doc.value().pageCount(), 1);
    // Two rows fall into each group, so the totals are 1,50 + 2,50 = 4,00 and 3,50 + 4,50 = 8,00,
    // and the summary gives 4,00 + 8,00 = 12,00. A group total that did not restart would show
    // 12,00 for the second group. The row count of the page footer comes last, even after the
    // summary.
    EXPECT_EQ(texts(doc.value().pages[0]),
              (QStringList{u"Přehled skladů"_qs,
                           u"Kód"_qs,
                           u"Název"_qs,
                           u"Strana 1 z 1"_qs,
                           u"Sklad A"_qs,
                           u"K001"_qs,
                           u"Žluťoučký kůň 1"_qs,
                           u"1,50"_qs,
                           u"K002"_qs,
                           u"Žluťoučký kůň 2"_qs,
                           u"2,50"_qs,
                           u"Celkem sklad A"_qs,
                           u"4,00"_qs,
                           u"Sklad B"_qs,
                           u"K003"_qs,
                           u"Žluťoučký kůň 3"_qs,
                           u"3,50"_qs,
                           u"K004"_qs,
                           u"Žluťoučký kůň 4"_qs,
                           u"4,50"_qs,
                           u"Celkem sklad B"_qs,
                           u"8,00"_qs,
                           u"Celkem za sestavu"_qs,
                           u"12,00"_qs,
                           u"Řádků na stránce: 4"_qs}));
}

TEST(ReportPaginator, BreaksPagesWithoutCuttingBandsAndNumbersThem)
{
    const auto rows = reportRows(120);
    ReportData data;
    data.rows = rows.get();
    const ReportLayout layout = reportFixture();
    const auto doc = ReportPaginator::paginate(layout, data);
    ASSERT_TRUE(doc.ok()) << doc.error().text.toStdString();
    const int pages = doc.value().pageCount();
    // At least three pages, so that one has neither the title nor the summary, and pages[1] below
    // exists.
    ASSERT_GT(pages, 2);
    // 297 - 10 - 6 = 281: the row count line starts here or lower, and all other items must end
    // here or higher.
    const double footerTop = 297 - 10 - 6;
    int counted = 0;
    int details = 0;
    for (int p = 0; p < pages; ++p) {
        const ReportPage &page = doc.value().pages[p];
        const QStringList t = texts(page);
        // contains() compares whole entries, so both numbers must be right. The total already
        // stands on the first page, though it is known only when the last row is placed.
        EXPECT_TRUE(t.contains(u"Strana %1 z %2"_qs.arg(p + 1).arg(pages))) << p;
        for (const ReportItem &item : page.items) {
            if (item.text.startsWith(u"Řádků na stránce: "_qs)) {
                // The label "Řádků na stránce: " is 18 characters long, so mid(18) leaves only the
                // number.
                counted += item.text.mid(18).toInt();
                EXPECT_GE(item.rect.top(), footerTop - 0.001);
            } else {
                // The 0.001 allows for rounding in the summed band heights. A band cut by the page
                // end would reach below 281 here.
                EXPECT_LE(item.rect.bottom(), footerTop + 0.001) << item.text.toStdString();
            }
            // Row codes such as K001 have four characters. The length keeps out the column heading
            // "Kód", which also starts with K but has three.
            if (item.text.startsWith(u"K"_qs) && item.text.size() == 4)
                ++details;
        }
        // A group header never stays alone at the bottom of a page.
        const qsizetype header = t.indexOf(u"Sklad B"_qs);
        // Only the page where the second group starts has this entry; elsewhere indexOf gives -1.
        // With 120 rows the group begins at row 61, so K061 must follow its header on the same
        // page.
        if (header >= 0) {
            ASSERT_LT(header + 1, t.size());
            EXPECT_EQ(t[header + 1], u"K061"_qs);
        }
    }
    EXPECT_EQ(details, 120);
    EXPECT_EQ(counted, 120); // the page count total restarts on every page
    EXPECT_TRUE(texts(doc.value().pages.last()).contains(u"Celkem za sestavu"_qs));
    EXPECT_EQ(texts(doc.value().pages[0]).first(), u"Přehled skladů"_qs);
    EXPECT_FALSE(texts(doc.value().pages[1]).contains(u"Přehled skladů"_qs));
}

TEST(ReportPaginator, EmptySourceStillGivesOnePageWithZeroTotal)
{
    const auto rows = reportRows(0);
    ReportData data;
    data.rows = rows.get();
    const auto doc = ReportPaginator::paginate(reportFixture(), data);
    ASSERT_TRUE(doc.ok()) << doc.error().text.toStdString();
    ASSERT_EQ(doc.value().pageCount(), 1);
    const QStringList t = texts(doc.value().pages[0]);
    // With no rows the summary is still printed and its total is a formatted zero, while no group
    // is opened.
    EXPECT_TRUE(t.contains(u"0,00"_qs));
    EXPECT_FALSE(t.contains(u"Sklad A"_qs));
}

TEST(ReportPaginator, ReadsVariablesAndObjectsAndReportsUnknownNames)
{
    const auto layout = ReportLayoutParser::parse(uR"L(
band title height=10
  field x=0 y=0 w=100 h=5 expr="in.cislo + ' / ' + podminka"
  field x=0 y=5 w=100 h=5 expr="FIRMA.nazev" when="not empty(FIRMA.nazev)"
end
)L"_qs,
                                                  u"RVAR"_qs);
    ASSERT_TRUE(layout.ok()) << layout.error().text.toStdString();
    ReportMapObject document;
    document.setText(u"cislo"_qs, u"PR000042"_qs);
    ReportMapObject firma;
    firma.setText(u"nazev"_qs, QString());
    ReportData data;
    data.setObject(u"in"_qs, &document);
    data.setObject(u"FIRMA"_qs, &firma);
    data.setVariable(u"podminka"_qs, ReportValue::text(u"vše"_qs));
    const auto doc = ReportPaginator::paginate(layout.value(), data);
    ASSERT_TRUE(doc.ok()) << doc.error().text.toStdString();
    // One entry only: the second field's condition is false, so it leaves no item at all. An empty
    // text item would still add an entry to the list.
    EXPECT_EQ(texts(doc.value().pages[0]), QStringList{u"PR000042 / vše"_qs});

    // The objects stay set, so podminka is the one name that can no longer be found. The layout
    // was parsed without complaint: unknown names are reported by paginate, not by the parser.
    data.variables.clear();
    const auto failed = ReportPaginator::paginate(layout.value(), data);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().text.contains(u"neznámý název „podminka“"_qs))
        << failed.error().text.toStdString();
    EXPECT_TRUE(failed.error().text.contains(u"řádek 3 sestavy RVAR"_qs))
        << failed.error().text.toStdString();
}

TEST(ReportPaginator, ReprintsOpenGroupHeadersOnEveryPageTheyGoOnTo)
{
    QString text = testsupport::reportFixtureLayout();
    // The text must match the fixture's band line exactly. If it does not, replace() changes
    // nothing and the layout still parses, only without the reprint.
    text.replace(u"band groupheader group=SKLAD height=6"_qs,
                 u"band groupheader group=SKLAD height=6 reprint=yes"_qs);
    const auto layout = ReportLayoutParser::parse(text, u"RTEST"_qs);
    ASSERT_TRUE(layout.ok()) << layout.error().text.toStdString();
    const auto rows = reportRows(240);
    ReportData data;
    data.rows = rows.get();
    const auto doc = ReportPaginator::paginate(layout.value(), data);
    ASSERT_TRUE(doc.ok()) << doc.error().text.toStdString();
    ASSERT_GT(doc.value().pageCount(), 4);
    QString previousGroup;
    for (int p = 0; p < doc.value().pageCount(); ++p) {
        const QStringList t = texts(doc.value().pages[p]);
        // After the page's own header ("Kód", "Název", "Strana ..."): the group going on.
        ASSERT_GT(t.size(), 5);
        // The first page also carries the title, so its group header is at index 4 and on later
        // pages at 3. The size check above covers first + 1, at most 5.
        const qsizetype first = p == 0 ? 4 : 3;
        EXPECT_TRUE(t[first].startsWith(u"Sklad "_qs)) << p << ": " << t[first].toStdString();
        // previousGroup still holds the last header of the page before, as it is updated only
        // after this check. The same name again means a reprinted header, which a row has to
        // follow.
        if (p > 0 && t[first] == previousGroup) {
            EXPECT_TRUE(t[first + 1].startsWith(u"K"_qs)) << p;
        }
        for (const QString &s : t) {
            if (s.startsWith(u"Sklad "_qs))
                previousGroup = s;
        }
    }
    // Reprinting belongs to group headers: the parser refuses it on a detail band.
    EXPECT_FALSE(
        ReportLayoutParser::parse(u"band detail height=5 reprint=yes\nend"_qs, u"R"_qs).ok());
}
