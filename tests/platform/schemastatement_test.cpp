// Stored schema statements: one CREATE of the expected table or index, or nothing at all.
#include <platform/connection.h>
#include <platform/schemastatement.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using platform::SchemaStatement;

namespace {

// Runs stored schema texts through SchemaStatement::run against a real database and checks what
// they leave behind. Each case gives a text, the kind and table expected of it, and whether it may
// run. The fixture builds a main and an attached schema, objects() lists what they and the
// temporary schema hold, and the test compares that list with schemaAfter or with the one taken
// before the call. A refused text therefore has to leave every schema untouched.
struct StoredCase
{
    const char *name;
    const char *sql;
    SchemaStatement::Kind kind;
    // For an index this is the table it is built on, not the index's own name: "CREATE INDEX i ON
    // base(a)" goes with "base".
    const char *table;
    bool runs;
    // Left out, and so null, in the cases that are refused. It is read only when runs is true, so
    // such a case must give it.
    const char *schemaAfter; // every schema's objects afterwards, when it runs
    // GoogleTest finds this by the argument type and prints the case name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const StoredCase &c, std::ostream *os) { *os << c.name; }
};

constexpr auto Table = SchemaStatement::Kind::Table;
constexpr auto Index = SchemaStatement::Kind::Index;

class StoredStatement : public ::testing::TestWithParam<StoredCase>
{
protected:
    // Two tables in main allow an index on the wrong one to be tried, and the attached schema with
    // a table of its own gives statements somewhere else to write.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        auto opened = platform::Connection::open(m_dir.filePath(u"main.sqlite"_s), true);
        ASSERT_TRUE(opened.ok()) << opened.error().text.toStdString();
        m_db = std::move(opened).value();
        ASSERT_TRUE(m_db->execScript(u"CREATE TABLE base(a TEXT, b INTEGER)"_s).ok());
        ASSERT_TRUE(m_db->execScript(u"CREATE TABLE other(a)"_s).ok());
        ASSERT_TRUE(m_db->attach(m_dir.filePath(u"old.sqlite"_s), u"old"_s, true).ok());
        ASSERT_TRUE(m_db->execScript(u"CREATE TABLE old.kept(a)"_s).ok());
    }

    // Every object of every schema, so that a refused statement shows it changed nothing.
    QString objects()
    {
        QStringList names;
        // A fixed order of schemas, then names without regard to case, gives one predictable
        // string. Table T therefore comes after "other"; by plain byte order it would come before
        // "base".
        for (const QString &schema : {u"main"_s, u"old"_s, u"temp"_s}) {
            platform::Query query
                = m_db->prepare(u"SELECT type || ' ' || name FROM "_s + schema
                                + u".sqlite_master ORDER BY name COLLATE NOCASE"_s);
            EXPECT_TRUE(query.exec().ok());
            // A failed step is not taken for the end of the rows, as value() throws on a failure.
            while (query.next().value())
                names << schema + u':' + query.value(0).toString();
        }
        return names.join(u", "_s);
    }

    // Declared before m_db so that it is destroyed after it: the connection closes its files
    // before the folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<platform::Connection> m_db;
};

// Besides the outcome of each text, this checks that the limits end with the call. The last script
// holds two statements, one of them a DROP, which run() would refuse, yet execScript on the same
// connection must accept it.
TEST_P(StoredStatement, RunsOnlyOneCreateOfTheExpectedObject)
{
    const StoredCase &c = GetParam();
    // Taken before the call, since a refused case has no expected list of its own.
    const QString before = objects();
    auto r
        = SchemaStatement::run(*m_db, QString::fromUtf8(c.sql), c.kind, QString::fromUtf8(c.table));
    if (c.runs) {
        ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
        EXPECT_EQ(objects().toStdString(), c.schemaAfter);
    } else {
        ASSERT_FALSE(r.ok());
        // Every refusal has the same code and opening words, even a text that SQLite cannot parse,
        // such as "CREATE TABLE t(". Callers can thus tell a bad stored text from a storage
        // failure.
        EXPECT_EQ(r.error().code, platform::ErrorCode::Invalid) << r.error().text.toStdString();
        EXPECT_TRUE(r.error().text.startsWith(u"uložená definice"_s))
            << r.error().text.toStdString();
        EXPECT_EQ(objects().toStdString(), before.toStdString());
    }
    // The connection is as it was: later statements are not checked.
    EXPECT_TRUE(m_db->execScript(u"CREATE TABLE later(a); DROP TABLE later"_s).ok());
}

const char *const Base = "main:table base, main:table other, old:table kept";

// The accepted cases fix what is tolerated: one closing semicolon with blanks after it, a table
// name differing only in case (T for t), SQLite's own sqlite_sequence added for AUTOINCREMENT, and
// expressions calling functions. A comment or second semicolon after the statement is already too
// much. The rest are refused for the wrong kind, table or schema, for reading a query, or for not
// being a plain CREATE. Case names become test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    StoredStatement,
    ::testing::Values(
        StoredCase{"table",
                   "CREATE TABLE t(a)",
                   Table,
                   "t",
                   true,
                   "main:table base, main:table other, main:table t, old:table kept"},
        StoredCase{"table_with_semicolon_and_space",
                   "CREATE TABLE T(a);  \n",
                   Table,
                   "t",
                   true,
                   "main:table base, main:table other, main:table T, old:table kept"},
        StoredCase{"table_with_constraints_and_counter",
                   "CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT NOT NULL "
                   "DEFAULT '' CHECK(length(a) < 5), b AS (id + 1))",
                   Table,
                   "t",
                   true,
                   "main:table base, main:table other, main:table sqlite_sequence, "
                   "main:table t, old:table kept"},
        StoredCase{"index",
                   "CREATE INDEX i ON base(a)",
                   Index,
                   "base",
                   true,
                   "main:table base, main:index i, main:table other, old:table kept"},
        StoredCase{"partial_expression_index",
                   "CREATE UNIQUE INDEX i ON base(lower(a), b COLLATE NOCASE) WHERE b > abs(0)",
                   Index,
                   "base",
                   true,
                   "main:table base, main:index i, main:table other, old:table kept"},
        StoredCase{"second_statement", "CREATE TABLE t(a); CREATE TABLE x(b)", Table, "t", false},
        StoredCase{"second_statement_after_index",
                   "CREATE INDEX i ON base(a);DROP TABLE other",
                   Index,
                   "base",
                   false},
        StoredCase{"trailing_comment", "CREATE TABLE t(a); -- note", Table, "t", false},
        StoredCase{"second_semicolon", "CREATE TABLE t(a);;", Table, "t", false},
        StoredCase{"empty", "  ", Table, "t", false},
        StoredCase{"comment_only", "/* CREATE TABLE t(a) */", Table, "t", false},
        StoredCase{"not_sql", "CREATE TABLE t(", Table, "t", false},
        StoredCase{"other_table", "CREATE TABLE x(a)", Table, "t", false},
        StoredCase{"index_as_table", "CREATE INDEX i ON base(a)", Table, "base", false},
        StoredCase{"table_as_index", "CREATE TABLE t(a)", Index, "t", false},
        StoredCase{"index_of_other_table", "CREATE INDEX i ON other(a)", Index, "base", false},
        StoredCase{"attached_schema", "CREATE TABLE old.t(a)", Table, "t", false},
        StoredCase{
            "index_in_attached_schema", "CREATE INDEX old.i ON kept(a)", Index, "kept", false},
        StoredCase{"temporary_table", "CREATE TEMP TABLE t(a)", Table, "t", false},
        StoredCase{
            "table_from_query", "CREATE TABLE t AS SELECT * FROM old.kept", Table, "t", false},
        StoredCase{"view", "CREATE VIEW t AS SELECT 1", Table, "t", false},
        StoredCase{"virtual_table", "CREATE VIRTUAL TABLE t USING fts5(a)", Table, "t", false},
        StoredCase{"trigger",
                   "CREATE TRIGGER t AFTER INSERT ON base BEGIN DELETE FROM other; END",
                   Table,
                   "t",
                   false},
        StoredCase{"drop", "DROP TABLE base", Table, "base", false},
        StoredCase{"write", "DELETE FROM base", Table, "base", false},
        StoredCase{"statement_without_checks", "VACUUM", Table, "base", false},
        StoredCase{"attach", "ATTACH 'x.sqlite' AS x", Table, "t", false},
        StoredCase{"pragma", "PRAGMA writable_schema = ON", Table, "t", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
