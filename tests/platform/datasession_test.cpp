// Data sessions: opening a data folder, open modes, created schema, id counter, TEMP cursors.
#include "support/enginefixture.h"

#include <platform/connection.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/transaction.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace platform;
using enginetest::EngineFixture;

namespace {

// Adds nothing of its own: the open session in m_session, the folder in m_folder and helpers such
// as openSession() and openGoods() come from EngineFixture. The separate name only groups the
// tests below into one suite.
class DataSessionTables : public EngineFixture
{};

std::string text(const Error &e)
{
    return e.text.toStdString();
}

// Runs a statement and returns one result column as strings, in row order; index counts from zero.
// A failed exec() gives an empty list and a failed step ends the list early, so a comparison with
// the expected values shows the failure.
QStringList
column(DataSession &session, const QString &sql, int index, const QVariantList &values = {})
{
    QStringList out;
    Query q = session.query(sql);
    // A non-fatal check, because gtest's ASSERT macros return without a value and so cannot stand
    // in a function that returns a list.
    EXPECT_TRUE(q.isValid()) << sql.toStdString();
    if (!q.exec(values))
        return out;
    while (true) {
        // next() carries two answers: an error, where the result itself is false, and the end of
        // the rows, where it succeeds but holds false. Both have to end the loop.
        auto row = q.next();
        if (!row || !*row)
            break;
        out << q.value(index).toString();
    }
    return out;
}

// How a data folder is spoilt before a session is opened on it.
struct BadFolderCase
{
    const char *name;
    // A plain function pointer, so the lambdas in the case table must not capture anything. It is
    // called with the full path of the folder, which exists at that moment.
    void (*spoil)(const QString &folder);
    bool create;
    // The portable class of the error, compared separately from the number below it.
    ErrorCode code;
    // The number reported by the layer that refused: an errno value such as ENOENT or EISDIR, or
    // an SQLite result code such as SQLITE_CANTOPEN.
    int native;
    // gtest finds this function by argument lookup and prints the case name in its messages;
    // without it the parameter would appear as a dump of raw bytes.
    friend void PrintTo(const BadFolderCase &c, std::ostream *os) { *os << c.name; }
};

class OpenRefusesBadFolder : public ::testing::TestWithParam<BadFolderCase>
{};

// Each case spoils a fresh folder, records its file names and the container's bytes, tries to open
// a session and then compares both again. A refused open must report the expected error and leave
// the folder as it was, even when it was allowed to create a container.
TEST_P(OpenRefusesBadFolder, FailsWithoutCreatingAnything)
{
    const BadFolderCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(u"DATA"_s);
    // The folder is made first so that each spoil function starts from the same state; the case
    // that needs it missing removes it again.
    QDir().mkpath(folder);
    c.spoil(folder);
    // Taken after spoiling and before opening, so that a lock file or container left behind by the
    // refused open would show up as a difference.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QFileInfo info(folder);
    // Called on the spot so that the result can be const. A container that is missing or is a
    // folder cannot be opened for reading and counts as empty bytes, here and in the comparison
    // below.
    const QByteArray content = [&] {
        QFile f(QDir(folder).filePath(u"DTAVRO.sqlite"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    SessionOptions options;
    options.createContainer = c.create;
    auto opened = DataSession::open(folder, options);
    // Has to be fatal, since the following lines read error(), which is meaningful only when the
    // open failed.
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, c.code) << text(opened.error());
    EXPECT_EQ(opened.error().native, c.native) << text(opened.error());
    EXPECT_FALSE(opened.error().text.isEmpty());
    // When the path is a plain file it exists but lists no entries, so the two lists are both
    // empty. When the folder is gone there is nothing to compare.
    if (info.exists()) {
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QFile f(QDir(folder).filePath(u"DTAVRO.sqlite"_s));
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), content);
    }
}

// Most cases ask for creation, to show that this permission covers the container but not the
// folder above it. The container_missing case must not ask for it, because an open with creation
// on an empty folder succeeds. The lock file case puts a folder where the lock file belongs, so
// opening that path as a file fails with EISDIR.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    OpenRefusesBadFolder,
    ::testing::Values(
        BadFolderCase{"folder_missing",
                      [](const QString &f) { QDir(f).removeRecursively(); },
                      true,
                      ErrorCode::NotFound,
                      ENOENT},
        BadFolderCase{"folder_is_a_file",
                      [](const QString &f) {
                          // The folder has to go first, because a file cannot be created under a
                          // path that a folder occupies.
                          QDir(f).removeRecursively();
                          QFile file(f);
                          // Inside a lambda ASSERT_TRUE leaves only the lambda, not the test; it
                          // compiles here because the lambda returns nothing.
                          ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                      },
                      true,
                      ErrorCode::NotFound,
                      ENOENT},
        BadFolderCase{"container_is_a_folder",
                      [](const QString &f) { QDir(f).mkdir(u"DTAVRO.sqlite"_s); },
                      true,
                      ErrorCode::NotFound,
                      SQLITE_CANTOPEN},
        BadFolderCase{"container_not_a_database",
                      [](const QString &f) {
                          QFile file(QDir(f).filePath(u"DTAVRO.sqlite"_s));
                          ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                          // The line is 32 bytes in UTF-8, so forty copies make 1280 bytes. That
                          // is well past the 100-byte header of an SQLite file, so the file is
                          // refused for its content and not for being short.
                          file.write(QByteArray("Toto není databáze, jen text.\n").repeated(40));
                      },
                      false,
                      ErrorCode::Storage,
                      SQLITE_NOTADB},
        BadFolderCase{
            "container_missing", [](const QString &) {}, false, ErrorCode::NotFound, ENOENT},
        BadFolderCase{"lock_file_cannot_be_created",
                      [](const QString &f) { QDir(f).mkdir(u"DTAVRO.lock"_s); },
                      true,
                      ErrorCode::Storage,
                      EISDIR}),
    [](const auto &info) { return std::string(info.param.name); });

// Creates a container, changes the case of its file name and opens the folder again without asking
// for creation. The last check shows that no second container appeared under the usual spelling;
// it holds only on a file system that tells upper and lower case apart.
TEST(DataSessionOpen, FindsTheContainerWhateverItsCase)
{
    QTemporaryDir dir;
    {
        SessionOptions options;
        options.createContainer = true;
        // The result of open() is a temporary, so it is gone before the file is renamed.
        ASSERT_TRUE(DataSession::open(dir.path(), options));
    }
    ASSERT_TRUE(QFile::rename(dir.filePath(u"DTAVRO.sqlite"_s), dir.filePath(u"dtavro.SQLITE"_s)));
    auto again = DataSession::open(dir.path());
    ASSERT_TRUE(again) << text(again.error());
    EXPECT_FALSE(QFile::exists(dir.filePath(u"DTAVRO.sqlite"_s)));
}

TEST_F(DataSessionTables, ConnectionSettingsAreThoseOfALocalFolder)
{
    EXPECT_EQ(column(*m_session, u"PRAGMA journal_mode"_s, 0), QStringList{u"wal"_s});
    EXPECT_EQ(column(*m_session, u"PRAGMA synchronous"_s, 0), QStringList{u"2"_s});
    EXPECT_EQ(column(*m_session, u"PRAGMA foreign_keys"_s, 0), QStringList{u"0"_s});
    // The mode chosen for the folder must agree with the one that the open connection reports
    // above.
    EXPECT_EQ(Connection::journalModeFor(m_folder), JournalMode::Wal);
}

TEST_F(DataSessionTables, CreatesTheTableAsDefined)
{
    // name, type, notnull, default, pk of every column, in the defined order
    QStringList columns;
    // The column name notnull is quoted because NOTNULL is also an SQLite keyword.
    Query q = m_session->query(u"SELECT name, type, \"notnull\", dflt_value, pk "
                               "FROM pragma_table_info('ZBOZI')"_s);
    ASSERT_TRUE(q.exec());
    while (q.next().value())
        columns << u"%1 %2 %3 %4 %5"_s.arg(q.value(0).toString(),
                                           q.value(1).toString(),
                                           q.value(2).toString(),
                                           q.value(3).toString(),
                                           q.value(4).toString());
    // Read "kod TEXT 1 '' 0" as type TEXT, not null, default '' and no part of the primary key.
    // The id line has two spaces before its last digit because it has no default, and the null
    // turns into an empty string.
    EXPECT_EQ(columns,
              (QStringList{u"id INTEGER 0  1"_s,
                           u"kod TEXT 1 '' 0"_s,
                           u"nazev TEXT 1 '' 0"_s,
                           u"druh INTEGER 1 0 0"_s,
                           u"cena INTEGER 1 0 0"_s,
                           u"nakup INTEGER 1 0 0"_s,
                           u"mnozstvi INTEGER 1 0 0"_s,
                           u"aktivni INTEGER 1 0 0"_s,
                           u"datum TEXT 1 '' 0"_s,
                           u"cas TEXT 1 '' 0"_s,
                           u"poznamka TEXT 1 '' 0"_s,
                           u"datakt TEXT 1 '' 0"_s,
                           u"uzivakt INTEGER 1 0 0"_s}));
    // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out those SQLite makes itself
    // for constraints. The digit after the name is the unique flag, so only ZBOZI_KOD refuses
    // duplicates.
    EXPECT_EQ(column(*m_session,
                     u"SELECT name || ' ' || \"unique\" FROM pragma_index_list('ZBOZI') "
                     "WHERE origin = 'c' ORDER BY name"_s,
                     0),
              (QStringList{u"ZBOZI_DRUH 0"_s, u"ZBOZI_KOD 1"_s, u"ZBOZI_NAZEV 0"_s}));
    EXPECT_EQ(
        column(*m_session, u"SELECT name FROM pragma_index_xinfo('ZBOZI_KOD') WHERE key"_s, 0),
        QStringList{u"kod"_s});
    EXPECT_EQ(
        column(*m_session, u"SELECT coll FROM pragma_index_xinfo('ZBOZI_NAZEV') WHERE key"_s, 0),
        QStringList{u"BINARY"_s});
    // AUTOINCREMENT does not show in the column list, so it is looked for in the stored CREATE
    // text. It is what stops SQLite from giving a deleted highest id to a new row.
    EXPECT_TRUE(column(*m_session, u"SELECT sql FROM sqlite_master WHERE name = 'ZBOZI'"_s, 0)
                    .value(0)
                    .contains(u"AUTOINCREMENT"_s));
    // The free table is a file of its own, not a table of the container.
    EXPECT_TRUE(QFile::exists(QDir(m_folder).filePath(u"FREEPOKUS.sqlite"_s)));
    EXPECT_TRUE(column(*m_session, u"SELECT name FROM sqlite_master WHERE name = 'FREEPOKUS'"_s, 0)
                    .isEmpty());
    // The fixture's tables already exist at this point, so a second creation must be reported and
    // not silently accepted.
    auto twice = m_session->createTable(testsupport::goodsTable());
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().code, ErrorCode::Duplicate);
}

// The column name holds a closing quote followed by a second statement. The definition must be
// refused as a whole: ZBOZI still exists afterwards, and ZLE was not created either.
TEST_F(DataSessionTables, RefusesADefinitionWithNamesThatAreNotIdentifiers)
{
    const TableDef bad{
        u"ZLE"_s, {{u"a\"; DROP TABLE ZBOZI; --"_s, 'C', 5, 0}}, {}, false, false, {}};
    auto created = m_session->createTable(bad);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().code, ErrorCode::Invalid);
    EXPECT_TRUE(m_session->tableExists(u"ZBOZI"_s));
    EXPECT_FALSE(m_session->tableExists(u"ZLE"_s));
}

// Follows one counter through reading, raising, deleting and inserting. nextId() only looks: it
// answers 1 and the next insert still receives 1. Table names are matched without regard to case.
TEST_F(DataSessionTables, IdCounterIsReadSetAndNeverReused)
{
    Cursor *goods = openGoods(*m_session);
    ASSERT_TRUE(goods);
    EXPECT_EQ(m_session->nextId(u"ZBOZI"_s).value(), 1);
    EXPECT_EQ(testsupport::addGoods(*goods, u"A"_s, u"a"_s), 1);
    EXPECT_EQ(m_session->nextId(u"zbozi"_s).value(), 2);
    // Raising the counter leaves a gap on purpose: the ids jump from 1 to 100.
    ASSERT_TRUE(m_session->setNextId(u"ZBOZI"_s, 100));
    EXPECT_EQ(m_session->nextId(u"ZBOZI"_s).value(), 100);
    EXPECT_EQ(testsupport::addGoods(*goods, u"B"_s, u"b"_s), 100);
    // Id 100 has just been given out, so the counter stands at 101 and setting it back to 100 is
    // refused as Invalid.
    auto below = m_session->setNextId(u"ZBOZI"_s, 100);
    ASSERT_FALSE(below);
    EXPECT_EQ(below.error().code, ErrorCode::Invalid);
    // Removing the row with the highest id must not free the number; the following insert gets
    // 101, not 100 again.
    ASSERT_TRUE(goods->remove(100));
    EXPECT_EQ(testsupport::addGoods(*goods, u"C"_s, u"c"_s), 101);
    // The free table keeps its own counter in its own file.
    ASSERT_TRUE(m_session->use(u"FREEPOKUS"_s, u"FREEPOKUS"_s, OpenMode::Shared));
    ASSERT_TRUE(m_session->setNextId(u"FREEPOKUS"_s, 7));
    Record row = m_session->cursor(u"FREEPOKUS"_s)->blank();
    EXPECT_EQ(m_session->cursor(u"FREEPOKUS"_s)->insert(row).value(), 7);
    // Setting the free table's counter to 7 and inserting there has not moved this one: 101 was
    // the last id used, so 102 is next.
    EXPECT_EQ(m_session->nextId(u"ZBOZI"_s).value(), 102);
}

// How a use() is refused: what is asked, and the error that comes back.
struct UseRefusalCase
{
    const char *name;
    const char *alias;
    const char *file;
    ErrorCode code;
    friend void PrintTo(const UseRefusalCase &c, std::ostream *os) { *os << c.name; }
};

// EngineFixture is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second test base class.
class UseRefusal : public EngineFixture, public ::testing::WithParamInterface<UseRefusalCase>
{};

// A refused use() still has an effect: ZBOZI was the current work area before the call, yet
// afterwards no alias is current. ZBOZI itself stays open, and the refused alias is not listed.
TEST_P(UseRefusal, LeavesTheEmptyWorkAreaAndNothingOpen)
{
    const UseRefusalCase &c = GetParam();
    // Known to the schema registry but not created in the container, which is what the first case
    // needs. It is static because the registry is given its address, which must stay valid after
    // the test body ends.
    static const TableDef missing{u"NEZALOZENA"_s, {{u"a"_s, 'C', 1, 0}}, {}, false, false, {}};
    SchemaRegistry::add(&missing);
    // Opened beforehand so that the case same_table_without_again meets a table already in use,
    // and so that there is a current area to lose.
    ASSERT_TRUE(openGoods(*m_session));
    auto opened
        = m_session->use(QString::fromUtf8(c.alias), QString::fromUtf8(c.file), OpenMode::Shared);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, c.code) << text(opened.error());
    EXPECT_NE(opened.error().native, 0);
    EXPECT_TRUE(m_session->currentAlias().isEmpty());
    EXPECT_EQ(m_session->aliases(), QStringList{u"ZBOZI"_s});
}

// The cases fail for different reasons: a registered table without storage, a path that does not
// exist, a second alias for an open table without asking for Again, and names holding a space or a
// quote. The last two must be refused as Invalid even though ZBOZI itself exists.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UseRefusal,
    ::testing::Values(
        UseRefusalCase{
            "table_missing_from_container", "NEZALOZENA", "NEZALOZENA", ErrorCode::NotFound},
        UseRefusalCase{"file_missing", "NIC", "/nikde/NIC.DBF", ErrorCode::NotFound},
        UseRefusalCase{"same_table_without_again", "ZBOZI2", "ZBOZI", ErrorCode::Locked},
        UseRefusalCase{"alias_not_a_name", "a b", "ZBOZI", ErrorCode::Invalid},
        UseRefusalCase{"file_name_not_a_name", "X", "ZBO'ZI", ErrorCode::Invalid}),
    [](const auto &info) { return std::string(info.param.name); });

// Calling use() with an alias that is already open returns the same cursor. The requested mode is
// ignored, so Shared does not become Exclusive, and the current area stays where it was, on
// FREEPOKUS.
TEST_F(DataSessionTables, UseOfAnOpenAliasKeepsItsModeAndTheCurrentArea)
{
    Cursor *goods = openGoods(*m_session, u"ZBOZI"_s, OpenMode::Shared);
    ASSERT_TRUE(goods);
    EXPECT_EQ(m_session->currentAlias(), u"ZBOZI"_s);
    ASSERT_TRUE(m_session->use(u"FREEPOKUS"_s, u"freepokus"_s, OpenMode::Shared));
    EXPECT_EQ(m_session->currentAlias(), u"FREEPOKUS"_s);
    auto again = m_session->use(u"zbozi"_s, u"ZBOZI"_s, OpenMode::Exclusive);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value(), goods);
    EXPECT_FALSE(m_session->isExclusive(u"ZBOZI"_s));
    EXPECT_EQ(m_session->currentAlias(), u"FREEPOKUS"_s);
}

// Two cursors on one table keep separate positions: one stands on the first row while the other
// stands on the last.
TEST_F(DataSessionTables, AgainOpensAnIndependentSecondCursor)
{
    Cursor *first = openGoods(*m_session);
    ASSERT_TRUE(first);
    testsupport::addGoods(*first, u"A"_s, u"a"_s);
    testsupport::addGoods(*first, u"B"_s, u"b"_s);
    auto second = m_session->use(u"ZBOZI1"_s, u"ZBOZI"_s, OpenMode::Again);
    ASSERT_TRUE(second) << text(second.error());
    ASSERT_TRUE(first->first());
    ASSERT_TRUE(second.value()->last());
    EXPECT_EQ(first->row().text(u"kod"_s), u"A"_s);
    EXPECT_EQ(second.value()->row().text(u"kod"_s), u"B"_s);
    // Closing one alias keeps the table open (and locked) for the other.
    m_session->close(u"ZBOZI1"_s);
    auto other = openSession();
    auto exclusive = other->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Exclusive);
    ASSERT_FALSE(exclusive);
    EXPECT_EQ(exclusive.error().code, ErrorCode::Locked);
}

// Both ways of writing a row are tried, insert() directly and append() followed by save(), since a
// guard on one would not cover the other. The count proves that nothing was stored.
TEST_F(DataSessionTables, ReadOnlyRefusesWrites)
{
    auto opened = m_session->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::ReadOnly);
    ASSERT_TRUE(opened);
    Cursor *goods = opened.value();
    auto inserted = goods->insert(goods->blank());
    ASSERT_FALSE(inserted);
    EXPECT_EQ(inserted.error().code, ErrorCode::Invalid);
    goods->append();
    EXPECT_FALSE(goods->save());
    EXPECT_EQ(goods->count(), 0);
}

// Two sessions on one folder: whether the second one's open succeeds beside the first's.
struct TwoSessionsCase
{
    const char *name;
    OpenMode first;
    OpenMode second;
    bool secondOpens;
    friend void PrintTo(const TwoSessionsCase &c, std::ostream *os) { *os << c.name; }
};

class TwoSessions : public EngineFixture, public ::testing::WithParamInterface<TwoSessionsCase>
{};

// The first session opens the table, then the second tries. Where the second is refused, the first
// closes its alias and the same request is repeated; its success shows that the refusal came from
// the other session's hold and that closing releases it.
TEST_P(TwoSessions, ExclusiveExcludesEveryOtherOpenUntilClosed)
{
    const TwoSessionsCase &c = GetParam();
    auto other = openSession();
    ASSERT_TRUE(other);
    ASSERT_TRUE(openGoods(*m_session, u"ZBOZI"_s, c.first));
    auto opened = other->use(u"ZBOZI"_s, u"ZBOZI"_s, c.second);
    // The conversion is written out because the result is tested as true or false here, while
    // EXPECT_EQ would otherwise compare the result object itself.
    EXPECT_EQ(bool(opened), c.secondOpens);
    if (!opened) {
        EXPECT_EQ(opened.error().code, ErrorCode::Locked);
        // A refused open must not leave a half-open alias behind, or the retry below would just
        // return it.
        EXPECT_FALSE(other->isOpen(u"ZBOZI"_s));
        m_session->close(u"ZBOZI"_s);
        EXPECT_TRUE(other->use(u"ZBOZI"_s, u"ZBOZI"_s, c.second));
    }
}

// Exclusive use is tested in both orders, as the holder and as the newcomer. A read-only holder is
// enough to keep an exclusive open out, and Again gives no way past another session's exclusive
// hold.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TwoSessions,
    ::testing::Values(
        TwoSessionsCase{"shared_shared", OpenMode::Shared, OpenMode::Shared, true},
        TwoSessionsCase{"shared_readonly", OpenMode::Shared, OpenMode::ReadOnly, true},
        TwoSessionsCase{"shared_exclusive", OpenMode::Shared, OpenMode::Exclusive, false},
        TwoSessionsCase{"readonly_exclusive", OpenMode::ReadOnly, OpenMode::Exclusive, false},
        TwoSessionsCase{"exclusive_shared", OpenMode::Exclusive, OpenMode::Shared, false},
        TwoSessionsCase{"exclusive_readonly", OpenMode::Exclusive, OpenMode::ReadOnly, false},
        TwoSessionsCase{"exclusive_exclusive", OpenMode::Exclusive, OpenMode::Exclusive, false},
        TwoSessionsCase{"exclusive_again", OpenMode::Exclusive, OpenMode::Again, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The free table has its own file, and here it is closed and reopened while a transaction is
// running. The reopened cursor must work within the same transaction, and the final count of 1,
// read after another close and reopen, shows that its insert was committed.
TEST_F(DataSessionTables, FreeTableClosedInsideAUnitOpensAgain)
{
    Transaction tx(*m_session);
    ASSERT_TRUE(m_session->use(u"FREEPOKUS"_s, u"FREEPOKUS"_s, OpenMode::Shared));
    m_session->close(u"FREEPOKUS"_s);
    auto again = m_session->use(u"FREEPOKUS"_s, u"FREEPOKUS"_s, OpenMode::Shared);
    ASSERT_TRUE(again) << text(again.error());
    ASSERT_TRUE(again.value()->insert(again.value()->blank()));
    ASSERT_TRUE(tx.commit());
    m_session->close(u"FREEPOKUS"_s);
    EXPECT_EQ(m_session->use(u"FREEPOKUS"_s, u"FREEPOKUS"_s, OpenMode::Shared).value()->count(), 1);
}

// The registered definition has nove_pole, while the stored table has stare instead. Opening must
// succeed and present the stored columns, not the defined ones.
TEST_F(DataSessionTables, TableOfAnOlderStructureOpensAsStored)
{
    static const TableDef changed{
        u"ZMENENA"_s, {{u"id"_s, 'I', 10, 0}, {u"nove_pole"_s, 'C', 5, 0}}, {}, true, false, {}};
    SchemaRegistry::add(&changed);
    // Created with plain SQL, because createTable() would build the table from a definition and
    // the two structures would agree.
    ASSERT_TRUE(m_session->exec(u"CREATE TABLE ZMENENA (id INTEGER PRIMARY KEY, stare TEXT)"_s));
    ASSERT_TRUE(m_session->exec(u"INSERT INTO ZMENENA (stare) VALUES ('x')"_s));
    auto opened = m_session->use(u"ZMENENA"_s, u"ZMENENA"_s, OpenMode::Shared);
    ASSERT_TRUE(opened);
    // Its fields are the stored ones, so a caller can see what a repair must add.
    EXPECT_GE(opened.value()->row().indexOf(u"stare"_s), 0);
    EXPECT_LT(opened.value()->row().indexOf(u"nove_pole"_s), 0);
    // No move was made after use(), so a newly opened cursor already stands on the first row.
    EXPECT_EQ(opened.value()->row().text(u"stare"_s), u"x"_s);
    // Another session still cannot have it exclusively while this one holds it.
    auto other = openSession();
    EXPECT_FALSE(other->use(u"ZMENENA"_s, u"ZMENENA"_s, OpenMode::Exclusive));
}

// The first flag wins over the second, giving exclusive over read-only. The third does not compete
// with them; it picks the Again form of whichever mode won, or plain Again when neither is set.
TEST(DataSessionModes, FlagsGiveTheModeInOrderOfPrecedence)
{
    EXPECT_EQ(DataSession::modeFor(true, true, true), OpenMode::ExclusiveAgain);
    EXPECT_EQ(DataSession::modeFor(true, true, false), OpenMode::Exclusive);
    EXPECT_EQ(DataSession::modeFor(false, true, true), OpenMode::ReadOnlyAgain);
    EXPECT_EQ(DataSession::modeFor(false, true, false), OpenMode::ReadOnly);
    EXPECT_EQ(DataSession::modeFor(false, false, true), OpenMode::Again);
    EXPECT_EQ(DataSession::modeFor(false, false, false), OpenMode::Shared);
}

// Covers a temporary table from its creation to its closing, with a second session using the same
// alias meanwhile.
TEST_F(DataSessionTables, TempCursorsArePrivateAndGoWhenClosed)
{
    const std::vector<FieldDef> fields{{u"kod"_s, 'C', 10, 0}, {u"mnozstvi"_s, 'N', 10, 3}};
    auto temp = m_session->createTemp(u"DOKLADP"_s, fields, {{u"KOD"_s, {u"kod"_s}, false, {}}});
    ASSERT_TRUE(temp) << text(temp.error());
    Record row = temp.value()->blank();
    row.setText(u"kod"_s, u"X"_s);
    ASSERT_TRUE(temp.value()->insert(row));
    EXPECT_EQ(m_session->currentAlias(), u"DOKLADP"_s);

    auto other = openSession();
    // SQLite keeps the temp schema separately for each connection, so the other session cannot
    // even prepare this query. It can create its own DOKLADP, and the counts 0 and 1 below show
    // that the two do not share rows.
    EXPECT_FALSE(other->query(u"SELECT * FROM temp.DOKLADP"_s).isValid());
    ASSERT_TRUE(other->createTemp(u"DOKLADP"_s, fields));
    EXPECT_EQ(other->cursor(u"DOKLADP"_s)->count(), 0);
    EXPECT_EQ(temp.value()->count(), 1);

    Cursor *goods = openGoods(*m_session);
    testsupport::addGoods(*goods, u"A1"_s, u"první"_s);
    testsupport::addGoods(*goods, u"B2"_s, u"druhý"_s);
    // The value is bound to the question mark. Of the codes A1 and B2 only B2 is greater than A1,
    // so one row results, and the cursor already stands on it.
    auto result = m_session->createTempFromQuery(
        u"RESULT"_s, u"SELECT kod, nazev FROM ZBOZI WHERE kod > ? ORDER BY kod"_s, {u"A1"_s});
    ASSERT_TRUE(result) << text(result.error());
    EXPECT_EQ(result.value()->count(), 1);
    EXPECT_EQ(result.value()->row().text(u"nazev"_s), u"druhý"_s);

    // Closing the alias also removes the table, so a query that names it can no longer be
    // prepared.
    m_session->close(u"DOKLADP"_s);
    EXPECT_FALSE(m_session->query(u"SELECT * FROM temp.DOKLADP"_s).isValid());
    EXPECT_TRUE(m_session->currentAlias().isEmpty() || m_session->currentAlias() != u"DOKLADP"_s);
}

// Follows the committed signal through a committed transaction, an abandoned one and a single
// insert made outside both.
TEST_F(DataSessionTables, CommittedListsTheChangedTablesOnlyAfterCommit)
{
    Cursor *goods = openGoods(*m_session);
    ASSERT_TRUE(m_session->use(u"FREEPOKUS"_s, u"FREEPOKUS"_s, OpenMode::Shared));
    ASSERT_TRUE(m_session->createTemp(u"RESULT"_s, {{u"a"_s, 'C', 5, 0}}));
    QSignalSpy spy(m_session.get(), &DataSession::committed);
    {
        Transaction tx(*m_session);
        testsupport::addGoods(*goods, u"A"_s, u"a"_s);
        ASSERT_TRUE(
            m_session->cursor(u"FREEPOKUS"_s)->insert(m_session->cursor(u"FREEPOKUS"_s)->blank()));
        ASSERT_TRUE(
            m_session->cursor(u"RESULT"_s)->insert(m_session->cursor(u"RESULT"_s)->blank()));
        EXPECT_EQ(spy.count(), 0);
        ASSERT_TRUE(tx.commit());
    }
    ASSERT_EQ(spy.count(), 1);
    // ZBOZI was written first, yet FREEPOKUS leads, so the list is not in order of writing. The
    // temporary table RESULT was changed too but is left out.
    EXPECT_EQ(spy.at(0).at(0).toStringList(), (QStringList{u"FREEPOKUS"_s, u"ZBOZI"_s}));
    {
        // This transaction goes out of scope without commit(), so its insert must not be announced
        // and the count stays at 1.
        Transaction tx(*m_session);
        testsupport::addGoods(*goods, u"B"_s, u"b"_s);
    }
    EXPECT_EQ(spy.count(), 1);
    // Without a surrounding Transaction the insert is committed by itself and sends a signal of
    // its own.
    testsupport::addGoods(*goods, u"C"_s, u"c"_s);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toStringList(), QStringList{u"ZBOZI"_s});
}

} // namespace
