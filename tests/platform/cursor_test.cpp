// Cursors: moving in a tag's order, seek, bound filters, typed values, the edit buffer.
#include "support/enginefixture.h"

#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/decimal.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Fixture for the cursor tests in this file: each test starts from the same five rows, entered as
// K3, K1, K2, K5, K4, so these codes have record numbers 1 to 5 in that order. Tests that pass a
// bare record number to goTo or remove, or expect the next one to be 6, depend on this entry
// order.
class CursorTest : public enginetest::EngineFixture
{
protected:
    // The base SetUp has to run first, since m_session is used right after it. The assertion ends
    // SetUp before the loop would dereference a null cursor.
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_goods = openGoods(*m_session);
        ASSERT_TRUE(m_goods);
        // Two rows share a name so that ties must be broken by record number.
        for (const auto &[kod, nazev] : {std::pair{u"K3"_s, u"hruška"_s},
                                         std::pair{u"K1"_s, u"chléb"_s},
                                         std::pair{u"K2"_s, u"cibule"_s},
                                         std::pair{u"K5"_s, u"čaj"_s},
                                         std::pair{u"K4"_s, u"cibule"_s}})
            testsupport::addGoods(*m_goods, kod, nazev);
    }
    // Walks from first() until next() returns false, so it gives an empty list when no row passes
    // the filter. It moves the shared cursor and leaves it past the last row.
    QStringList codesForward()
    {
        QStringList codes;
        for (bool on = m_goods->first(); on; on = m_goods->next())
            codes << m_goods->row().text(u"kod"_s);
        return codes;
    }
    // Reads from the last row back, prepending each code, so the result is in forward order and
    // can be compared with the same text as codesForward().
    QStringList codesBackward()
    {
        QStringList codes;
        m_goods->last();
        // With no rows, last() leaves the cursor at the end and the loop is skipped.
        while (!m_goods->eof()) {
            codes.prepend(m_goods->row().text(u"kod"_s));
            m_goods->prev();
            // prev() on the first row keeps that row current and only sets bof(). Without this
            // check eof() would stay false and the first code would be added endlessly.
            if (m_goods->bof())
                break;
        }
        return codes;
    }
    // Obtained from openGoods() on m_session and not deleted by the fixture. A test that closes
    // the table must go on with a newly opened cursor.
    Cursor *m_goods = nullptr;
};

// An order and the codes it gives, read forwards and backwards.
struct OrderCase
{
    const char *name;
    // An empty tag means record number order, which here is the order of entry.
    const char *tag;
    Collation collation;
    bool descending;
    // Expected codes in forward order, separated by single spaces as join() writes them.
    const char *codes;
    // GoogleTest finds this function by argument type and prints the case name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name; }
};

// The fixture is not itself parameterized, so the parameter comes in through WithParamInterface.
// Every case gets its own SetUp and thus a fresh set of rows.
class CursorOrder : public CursorTest, public ::testing::WithParamInterface<OrderCase>
{};

TEST_P(CursorOrder, MovesThroughEveryRowOnceInBothDirections)
{
    const OrderCase &c = GetParam();
    ASSERT_TRUE(m_goods->setOrder(QString::fromUtf8(c.tag), c.collation, c.descending));
    // The conversion to std::string makes the comparison with the char pointer one of contents,
    // not of addresses.
    EXPECT_EQ(codesForward().join(u' ').toStdString(), c.codes);
    EXPECT_EQ(codesBackward().join(u' ').toStdString(), c.codes);
}

// The two rows named cibule are records 3 (K2) and 5 (K4), so ascending orders give K2 before K4.
// A descending order reverses the ties too: name_czech_descending ends in K4 K2, the exact mirror
// of name_czech. The lambda turns each case name into a test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CursorOrder,
    ::testing::Values(
        OrderCase{"record_number", "", Collation::Binary, false, "K3 K1 K2 K5 K4"},
        OrderCase{"code", "KOD", Collation::Binary, false, "K1 K2 K3 K4 K5"},
        OrderCase{"code_descending", "KOD", Collation::Binary, true, "K5 K4 K3 K2 K1"},
        // machine order: "ch" < "ci" < h < č (U+010D)
        OrderCase{"name_binary", "NAZEV", Collation::Binary, false, "K1 K2 K4 K3 K5"},
        // Czech order: c < č < h < ch
        OrderCase{"name_czech", "NAZEV", Collation::Czech, false, "K2 K4 K5 K3 K1"},
        OrderCase{"name_czech_descending", "NAZEV", Collation::Czech, true, "K1 K3 K5 K4 K2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CursorTest, EndsAreMarkedAndPrevFromTheEndFindsTheLastRow)
{
    ASSERT_TRUE(m_goods->setOrder(u"KOD"_s));
    ASSERT_TRUE(m_goods->first());
    EXPECT_FALSE(m_goods->bof());
    // Stepping back from the first row sets bof() but keeps K1 readable. The two ends differ: past
    // the last row there is no current record.
    m_goods->prev();
    EXPECT_TRUE(m_goods->bof());
    EXPECT_EQ(m_goods->row().text(u"kod"_s), u"K1"_s);
    ASSERT_TRUE(m_goods->last());
    EXPECT_FALSE(m_goods->next());
    EXPECT_TRUE(m_goods->eof());
    // At the end recno() is 0 and the row's fields read as empty.
    EXPECT_EQ(m_goods->recno(), 0);
    EXPECT_EQ(m_goods->row().text(u"kod"_s), QString());
    // From the end position one step back lands on the last row, K5, not on the one before it.
    ASSERT_TRUE(m_goods->prev());
    EXPECT_EQ(m_goods->row().text(u"kod"_s), u"K5"_s);
    ASSERT_TRUE(m_goods->first());
    // Three steps from K1 go over K2 and K3 to K4.
    EXPECT_TRUE(m_goods->skip(3));
    EXPECT_EQ(m_goods->row().text(u"kod"_s), u"K4"_s);
    // The first of the two steps reaches K5 and the second passes it, so the skip fails and the
    // cursor stays at the end.
    EXPECT_FALSE(m_goods->skip(2));
    EXPECT_TRUE(m_goods->eof());
    ASSERT_TRUE(m_goods->locate(u"nazev = ?"_s, {u"cibule"_s}).value());
    EXPECT_EQ(m_goods->row().text(u"kod"_s), u"K2"_s); // first in KOD order, not entry order
    // goTo() takes a record number, not a position in the order: record 2 is K1, the second row
    // entered.
    ASSERT_TRUE(m_goods->goTo(2));
    EXPECT_EQ(m_goods->row().text(u"kod"_s), u"K1"_s);
    // A missing record number does not keep the old row; the cursor goes to the end.
    EXPECT_FALSE(m_goods->goTo(99));
    EXPECT_TRUE(m_goods->eof());
}

// A seek and where it leaves the cursor.
struct SeekCase
{
    const char *name;
    const char *key;
    SeekMode mode;
    // For Near this means that some row stands at or after the key, not that the key itself
    // exists: K35 gives true and stands on K4.
    bool found;
    const char *standsOn; // "" for the end
    friend void PrintTo(const SeekCase &c, std::ostream *os) { *os << c.name; }
};

class CursorSeek : public CursorTest, public ::testing::WithParamInterface<SeekCase>
{};

TEST_P(CursorSeek, FindsOrStandsWhereTheModeSays)
{
    const SeekCase &c = GetParam();
    ASSERT_TRUE(m_goods->setOrder(u"KOD"_s));
    auto found = m_goods->seek({QString::fromUtf8(c.key)}, c.mode);
    // Checks only that the seek ran without an error. Whether a row was found is the value inside
    // the result, compared on the next line.
    ASSERT_TRUE(found);
    EXPECT_EQ(found.value(), c.found);
    // After a miss the cursor is at the end, where the field reads as empty and so equals the
    // empty standsOn.
    EXPECT_EQ(m_goods->row().text(u"kod"_s), QString::fromUtf8(c.standsOn));
}

// K35 sorts between K3 and K4, and Z after K5, the last code. Trailing blanks in a key do not
// count, so the padded K3 is still an exact hit.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CursorSeek,
    ::testing::Values(SeekCase{"exact_hit", "K3", SeekMode::Exact, true, "K3"},
                      SeekCase{"padded_key", "K3        ", SeekMode::Exact, true, "K3"},
                      SeekCase{"exact_miss", "K35", SeekMode::Exact, false, ""},
                      SeekCase{"near_between", "K35", SeekMode::Near, true, "K4"},
                      SeekCase{"near_past_end", "Z", SeekMode::Near, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The cursor continues from the key of its row, not from a saved position or a list read earlier,
// so changes committed elsewhere show up in the next step.
TEST_F(CursorTest, MovingByKeySeesWhatOtherSessionsCommitted)
{
    ASSERT_TRUE(m_goods->setOrder(u"KOD"_s));
    ASSERT_TRUE(m_goods->seek({u"K2"_s}).value());
    auto other = openSession();
    Cursor *theirs = openGoods(*other);
    // The first cursor still stands on K2 and supplies the record number, while the row is deleted
    // through the second session.
    ASSERT_TRUE(theirs->remove(m_goods->recno()));
    testsupport::addGoods(*theirs, u"K25"_s, u"nový"_s);
    testsupport::addGoods(*theirs, u"K0"_s, u"před"_s);
    // The removed row's key still leads to the row after it; nothing is skipped or repeated.
    ASSERT_TRUE(m_goods->next());
    // K25 was added after the cursor had stopped on K2, yet it is the nearest key above it. K0
    // sorts below K2, so it appears only once codesForward() starts again from the first row.
    EXPECT_EQ(m_goods->row().text(u"kod"_s), u"K25"_s);
    ASSERT_TRUE(m_goods->next());
    EXPECT_EQ(m_goods->row().text(u"kod"_s), u"K3"_s);
    EXPECT_EQ(codesForward().join(u' ').toStdString(), "K0 K1 K25 K3 K4 K5");
}

// The fixture sets no order, so there is no tag to look the key up in. The result is an error,
// distinct from a successful seek that finds nothing.
TEST_F(CursorTest, SeekWithoutAnOrderIsRefused)
{
    auto found = m_goods->seek({u"K1"_s});
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().code, ErrorCode::Invalid);
}

TEST_F(CursorTest, FilterValuesAreBoundNotSpliced)
{
    // This text contains quotes and an OR that would match every row if it became part of the
    // condition. Getting K9 alone shows that it is compared as a plain value.
    testsupport::addGoods(*m_goods, u"K9"_s, u"x' OR '1'='1"_s);
    ASSERT_TRUE(m_goods->setOrder(u"KOD"_s));
    ASSERT_TRUE(m_goods->setFilter(u"nazev = ?"_s, {u"x' OR '1'='1"_s}));
    EXPECT_EQ(codesForward(), QStringList{u"K9"_s});
    // Values fill the question marks from left to right: cibule gives K2 and K4, and a code below
    // K2 gives K1.
    ASSERT_TRUE(m_goods->setFilter(u"nazev = ? OR kod < ?"_s, {u"cibule"_s, u"K2"_s}));
    EXPECT_EQ(codesForward(), (QStringList{u"K1"_s, u"K2"_s, u"K4"_s}));
    EXPECT_EQ(m_goods->count(), 3);
    auto bad = m_goods->setFilter(u"neni_pole = ?"_s, {1});
    ASSERT_FALSE(bad);
    EXPECT_EQ(m_goods->count(), 3); // the previous filter stays
    // An empty condition removes the filter, which brings back the five fixture rows and K9.
    ASSERT_TRUE(m_goods->setFilter({}));
    EXPECT_EQ(m_goods->count(), 6);
}

TEST_F(CursorTest, TypedValuesAreStoredInTheirStoredForms)
{
    Record row = m_goods->blank();
    row.setText(u"kod"_s, u"DLOUHY KOD NAVIC"_s); // cut to 10 characters, trailing blank gone
    row.setText(u"nazev"_s, u"Žluťoučký kůň   "_s);
    // Currency counts ten-thousandths, so 1234567 units are 123.4567.
    row.setCurrency(u"cena"_s, Currency::fromUnits(123'4567));
    // 123456 units at scale 4 are 12.3456, which rounds to 12.346 and is stored as 12346
    // thousandths.
    row.setDecimal(u"mnozstvi"_s, Decimal::fromUnits(12'3456, 4)); // rounds to 3 places
    row.setLogical(u"aktivni"_s, true);
    row.setDate(u"datum"_s, Date::fromYmd(2024, 2, 29));
    row.setText(u"poznamka"_s, u"řádek 1\nřádek 2"_s);
    auto id = m_goods->insert(row);
    ASSERT_TRUE(id) << id.error().text.toStdString();

    // Reads the row by plain SQL, past the cursor's conversions, to check the stored forms
    // themselves: scaled integers for amounts, 1 for true and year-month-day text for the date.
    Query q = m_session->query(
        u"SELECT kod, nazev, cena, mnozstvi, aktivni, datum, cas, poznamka FROM ZBOZI "
        "WHERE id = ?"_s);
    ASSERT_TRUE(q.exec({QVariant::fromValue<qint64>(id.value())}));
    EXPECT_EQ(q.value(0).toString(), u"DLOUHY KOD"_s);
    EXPECT_EQ(q.value(1).toString(), u"Žluťoučký kůň"_s);
    EXPECT_EQ(q.value(2).toLongLong(), 123'4567);
    EXPECT_EQ(q.value(3).toLongLong(), 12'346);
    EXPECT_EQ(q.value(4).toLongLong(), 1);
    EXPECT_EQ(q.value(5).toString(), u"2024-02-29"_s);
    // The field cas was never set on the blank record and is stored so that it reads as empty
    // text.
    EXPECT_EQ(q.value(6).toString(), QString());
    EXPECT_EQ(q.value(7).toString(), u"řádek 1\nřádek 2"_s);

    // The same row now goes through the cursor, which must turn the stored forms back into equal
    // typed values.
    ASSERT_TRUE(m_goods->goTo(id.value()));
    const Record &back = m_goods->row();
    EXPECT_EQ(back.currency(u"cena"_s), Currency::fromUnits(123'4567));
    EXPECT_EQ(back.decimal(u"mnozstvi"_s), Decimal::fromUnits(12'346, 3));
    EXPECT_EQ(back.integer(u"mnozstvi"_s), 12);
    EXPECT_TRUE(back.logical(u"aktivni"_s));
    EXPECT_EQ(back.date(u"datum"_s), Date::fromYmd(2024, 2, 29));
    EXPECT_TRUE(back.dateTime(u"cas"_s).isEmpty());
    EXPECT_EQ(back.integer(u"id"_s), id.value());
}

// The other session writes between edit() and save(), so save() must report a conflict instead of
// overwriting that change.
TEST_F(CursorTest, SavingAnEditFailsWhenAnotherSessionChangedOrDeletedTheRow)
{
    auto other = openSession();
    Cursor *theirs = openGoods(*other);
    ASSERT_TRUE(m_goods->goTo(1));
    m_goods->edit();
    m_goods->buffer().setText(u"nazev"_s, u"moje"_s);

    ASSERT_TRUE(theirs->goTo(1));
    Record changed = theirs->row();
    changed.setText(u"nazev"_s, u"jejich"_s);
    ASSERT_TRUE(theirs->update(changed));

    auto saved = m_goods->save();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, ErrorCode::Conflict);
    // A refused save keeps the edit open, so the user's text is not lost.
    EXPECT_TRUE(m_goods->isEditing());
    ASSERT_TRUE(m_goods->refresh());
    EXPECT_EQ(m_goods->row().text(u"nazev"_s), u"jejich"_s);

    // The edit based on the old row has to be dropped. A new edit() after refresh() starts from
    // the other session's version, and its save goes through.
    m_goods->cancel();
    m_goods->edit();
    m_goods->buffer().setText(u"nazev"_s, u"moje"_s);
    ASSERT_TRUE(m_goods->save());
    EXPECT_EQ(m_goods->row().text(u"nazev"_s), u"moje"_s);

    m_goods->edit();
    ASSERT_TRUE(theirs->remove(1));
    // The buffer was not changed this time; the missing row alone is enough for a conflict.
    saved = m_goods->save();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, ErrorCode::Conflict);
}

TEST_F(CursorTest, AppendSavesANewRowThatBecomesCurrent)
{
    m_goods->append();
    m_goods->buffer().setText(u"kod"_s, u"K6"_s);
    ASSERT_TRUE(m_goods->save());
    EXPECT_EQ(m_goods->row().text(u"kod"_s), u"K6"_s);
    // The five fixture rows hold numbers 1 to 5, so the new one gets 6.
    EXPECT_EQ(m_goods->recno(), 6);
    // A duplicate of a unique tag is refused and nothing is written.
    m_goods->append();
    m_goods->buffer().setText(u"kod"_s, u"K6"_s);
    auto twice = m_goods->save();
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().code, ErrorCode::Duplicate);
    EXPECT_EQ(m_goods->count(), 6);
    // The failed save must not leave a transaction open in the session.
    EXPECT_FALSE(m_session->inTransaction());
}

TEST_F(CursorTest, RemovingTheCurrentRowMovesToTheNextOne)
{
    ASSERT_TRUE(m_goods->setOrder(u"KOD"_s));
    ASSERT_TRUE(m_goods->seek({u"K2"_s}).value());
    // The next row is taken in the current order: after K2 comes K3, although K3 was entered
    // first.
    ASSERT_TRUE(m_goods->removeCurrent());
    EXPECT_EQ(m_goods->row().text(u"kod"_s), u"K3"_s);
    ASSERT_TRUE(m_goods->last());
    ASSERT_TRUE(m_goods->removeCurrent());
    // K5 was the last row in the order, so nothing follows it and the cursor is at the end.
    EXPECT_TRUE(m_goods->eof());
    EXPECT_EQ(codesForward(), (QStringList{u"K1"_s, u"K3"_s, u"K4"_s}));
    // Record 3 was K2, already removed above, so removing it by number reports NotFound.
    auto gone = m_goods->remove(3);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code, ErrorCode::NotFound);
}

TEST_F(CursorTest, RemovingEveryRowNeedsAnExclusiveOpen)
{
    auto refused = m_goods->removeAll();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::Locked);
    EXPECT_EQ(m_goods->count(), 5);
    // Closes the table before it is opened again in exclusive mode. From here on m_goods is not
    // used; the test works with the new cursor.
    m_session->close(u"ZBOZI"_s);
    Cursor *exclusive = openGoods(*m_session, u"ZBOZI"_s, OpenMode::Exclusive);
    ASSERT_TRUE(exclusive->removeAll());
    EXPECT_EQ(exclusive->count(), 0);
    EXPECT_TRUE(exclusive->eof());
}

TEST_F(CursorTest, PagesFollowTheOrderFromAnyRow)
{
    ASSERT_TRUE(m_goods->setOrder(u"NAZEV"_s, Collation::Czech));
    const QList<Record> first = m_goods->page(nullptr, 2);
    ASSERT_EQ(first.size(), 2);
    // A null start means the beginning of the order. Given a record, page() returns the rows after
    // it and not the record itself, so the pages join without a repeat. Ten rows are asked for and
    // the remaining three come back.
    const QList<Record> rest = m_goods->page(&first.last(), 10);
    QStringList codes;
    for (const Record &r : first + rest)
        codes << r.text(u"kod"_s);
    EXPECT_EQ(codes, (QStringList{u"K2"_s, u"K4"_s, u"K5"_s, u"K3"_s, u"K1"_s}));
}

} // namespace
