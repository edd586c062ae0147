// A cursor feeds a layout with typed values in its order and filter, and keeps its own row.
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/reportcursorobject.h>
#include <platform/reportcursorsource.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

TEST(ReportCursorSource, ReadsFilteredRowsWithTypesWithoutMovingTheCursor)
{
    QTemporaryDir dir;
    SessionOptions options;
    options.createContainer = true;
    auto session = DataSession::open(dir.path(), options);
    ASSERT_TRUE(session.ok()) << session.error().text.toStdString();
    // Each column is name, type letter, width and decimals. The five types cover the conversions
    // checked on the first row below.
    auto created = session.value()->createTemp(u"DOKLADP"_qs,
                                               {{u"kod"_qs, 'C', 15, 0},
                                                {u"mnozstvi"_qs, 'N', 12, 3},
                                                {u"cena"_qs, 'Y', 0, 0},
                                                {u"datum"_qs, 'D', 0, 0},
                                                {u"ano"_qs, 'L', 0, 0}});
    ASSERT_TRUE(created.ok()) << created.error().text.toStdString();
    Cursor &cursor = *created.value();
    for (int i = 1; i <= 450; ++i) {
        Record row = cursor.blank();
        row.setText(u"kod"_qs, u"K%1"_qs.arg(i));
        // Raw numbers are integers scaled by the column's decimals: for i = 1 the value 1250 with
        // three decimals reads 1,250. Each third row gets zero, which the filter below removes.
        row.setRaw(u"mnozstvi"_qs, qint64(i % 3 == 0 ? 0 : i * 1000 + 250));
        // The 'Y' column carries four decimals although it is declared with none, so 10000 reads
        // 1,0000.
        row.setRaw(u"cena"_qs, qint64(i * 10000));
        row.setRaw(u"datum"_qs, u"2026-12-26"_qs);
        row.setRaw(u"ano"_qs, qint64(1));
        ASSERT_TRUE(cursor.insert(row).ok());
    }
    ASSERT_TRUE(cursor.setFilter(u"mnozstvi <> 0"_qs).ok());
    // Moves the cursor off the first row; otherwise a source that left it on the first row would
    // go unnoticed.
    ASSERT_TRUE(cursor.skip(5));
    const std::int64_t standing = cursor.recno();

    const ReportCursorSource source(cursor);
    EXPECT_EQ(source.alias(), u"DOKLADP"_qs);
    EXPECT_EQ(source.fieldNames().size(), 5);
    int rows = 0;
    QList<ReportValue> first;
    // The callback returns true to ask for the next row.
    source.forEachRow([&](const QList<ReportValue> &row) {
        if (rows == 0)
            first = row;
        // Column 1 is mnozstvi, where a zero counts as empty, so a row that slipped past the
        // filter would show up here.
        EXPECT_FALSE(row[1].isEmpty()) << rows; // the filter holds over every page
        ++rows;
        return true;
    });
    // 450 rows less the 150 whose number is divisible by three.
    EXPECT_EQ(rows, 300);
    ASSERT_EQ(first.size(), 5);
    // Reading started at the first filtered row, not at the row where the cursor stood.
    EXPECT_EQ(first[0].toText(), u"K1"_qs);
    EXPECT_EQ(first[1].toText(), u"1,250"_qs);
    EXPECT_EQ(first[2].toText(), u"1,0000"_qs);
    EXPECT_EQ(first[3].toText(), u"26.12.2026"_qs);
    EXPECT_EQ(first[4].toText(), u"ANO"_qs);
    EXPECT_EQ(cursor.recno(), standing);

    // Unlike the source, the object reads the row on which the cursor stands now. Names are
    // matched without regard to case, and an unknown name gives an empty optional.
    const ReportCursorObject object(cursor);
    EXPECT_EQ(object.property(u"KOD")->toText(), cursor.row().text(u"kod"_qs));
    EXPECT_FALSE(object.property(u"neni").has_value());
}
