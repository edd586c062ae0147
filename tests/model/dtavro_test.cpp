// Creation of an empty container: tables, columns, indexes, counters, all or nothing.
#include <model/dtavro.h>
#include <model/schema.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/scriptedmessages.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

using platform::DataSession;
using platform::ErrorCode;
using platform::FieldDef;
using platform::TableDef;
using platform::TagDef;

namespace {

// Containers are created in temporary folders and then inspected from outside, through SQLite's
// own catalogue and the folder listing. The expected tables, columns, indexes and status texts are
// derived from the registered schema, so a new table is covered without a change here. The fixture
// creates a container and opens a session on it for the tests of its content. The remaining tests
// call create themselves and check what it reports, what it refuses and what stays in the folder
// after a failure.
QString containerPath(const QTemporaryDir &dir)
{
    return dir.filePath(QString::fromLatin1(DataSession::ContainerFile));
}

QStringList entries(const QTemporaryDir &dir)
{
    // Hidden entries are listed too, so a temporary file left under a hidden name would make the
    // comparisons fail.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The order counts: one text for the start, one for each table in schema order, then the closing
// one. A refused or interrupted creation must not get as far as "Finished.".
QStringList expectedStatus()
{
    QStringList texts{u"Creating database..."_s};
    for (const TableDef *def : model::containerTables())
        texts << u"Creating table %1..."_s.arg(def->name);
    texts << u"Finished."_s;
    return texts;
}

/// Every row of a query; the SQL names only tables of the schema.
QList<QVariantList> rows(DataSession &session, const QString &sql, const QVariantList &values = {})
{
    QList<QVariantList> result;
    platform::Query query = session.query(sql);
    EXPECT_TRUE(query.isValid()) << sql.toStdString() << ": " << query.error().text.toStdString();
    if (!query.isValid())
        return result;
    const auto run = query.exec(values);
    EXPECT_TRUE(run.ok()) << sql.toStdString();
    // Each call to next moves on one row and reports whether there is one, so the first call comes
    // before any value is read.
    for (auto more = query.next(); more.ok() && more.value(); more = query.next()) {
        QVariantList row;
        for (int column = 0; column < query.columnCount(); ++column)
            row << query.value(column);
        result << row;
    }
    return result;
}

/// A data folder with a freshly created container.
class CreatedContainer : public ::testing::Test
{
protected:
    // If creating or opening fails, the ASSERT ends SetUp and the test body does not run, so the
    // tests can use m_session without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const auto created = model::DTavro::create(
            m_dir.path(), [this](const QString &text) { m_status << text; });
        ASSERT_TRUE(created.ok()) << created.error().text.toStdString();
        auto session = DataSession::open(m_dir.path());
        ASSERT_TRUE(session.ok()) << session.error().text.toStdString();
        m_session = std::move(session.value());
    }

    QTemporaryDir m_dir;
    QStringList m_status;
    // Declared after the folder, so it is destroyed first and the container is closed before the
    // folder is deleted.
    std::unique_ptr<DataSession> m_session;
};

} // namespace

TEST_F(CreatedContainer, ReportsEachStepAndLeavesOnlyTheContainer)
{
    EXPECT_EQ(m_status, expectedStatus());
    // The session is closed first, so that files which exist only while it is open do not show up
    // in the listing.
    m_session.reset();
    QStringList left = entries(m_dir);
    left.removeAll(QString::fromLatin1(DataSession::LockFileName)); // made by opening it
    EXPECT_EQ(left, QStringList{QString::fromLatin1(DataSession::ContainerFile)});
}

TEST_F(CreatedContainer, HoldsEveryTableWithItsColumnsInOrderNotNull)
{
    for (const TableDef *def : model::containerTables()) {
        const std::string table = def->name.toStdString();
        // cid, name, type, notnull, dflt_value, pk
        const auto columns = rows(*m_session, u"PRAGMA table_info(\"%1\")"_s.arg(def->name));
        // Must be fatal, because the loop below indexes the columns by the position of the
        // schema's fields.
        ASSERT_EQ(columns.size(), qsizetype(def->fields.size())) << table;
        for (size_t k = 0; k < def->fields.size(); ++k) {
            const FieldDef &f = def->fields[k];
            const QVariantList &column = columns[qsizetype(k)];
            const std::string where = table + "." + f.name.toStdString();
            EXPECT_EQ(column[1].toString(), f.name) << where;
            // Only two storage classes are expected: the types C, D, T and M are kept as text and
            // every other type as an integer.
            const bool text = f.type == 'C' || f.type == 'D' || f.type == 'T' || f.type == 'M';
            EXPECT_EQ(column[2].toString().toUpper(), text ? u"TEXT"_s : u"INTEGER"_s) << where;
            // In a table with an id, the id is the first field and the sole primary key; a table
            // without one must have no key column.
            const bool key = def->hasId && k == 0;
            EXPECT_EQ(column[5].toInt(), key ? 1 : 0) << where;
            if (key)
                continue; // the rowid alias is never null and takes no default
            EXPECT_EQ(column[3].toInt(), 1) << where << " accepts null";
            EXPECT_EQ(column[4].toString(), text ? u"''"_s : u"0"_s) << where;
        }
    }
}

TEST_F(CreatedContainer, CountsIdsWithAutoincrement)
{
    for (const TableDef *def : model::containerTables()) {
        const auto sql
            = rows(*m_session,
                   u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"_s.replace(
                       u'?', u"'%1'"_s.arg(def->name)));
        ASSERT_EQ(sql.size(), 1) << def->name.toStdString();
        EXPECT_EQ(sql[0][0].toString().contains(u"AUTOINCREMENT"_s, Qt::CaseInsensitive),
                  def->hasId)
            << def->name.toStdString();
    }
}

TEST_F(CreatedContainer, BuildsEachTagAsAnIndexOnItsColumns)
{
    for (const TableDef *def : model::containerTables()) {
        // seq, name, unique, origin, partial
        QHash<QString, bool> indexes;
        // Names are lowered on both sides because SQLite ignores case in index names. The value
        // kept for each is whether the index is unique.
        for (const QVariantList &index :
             rows(*m_session, u"PRAGMA index_list(\"%1\")"_s.arg(def->name)))
            indexes.insert(index[1].toString().toLower(), index[2].toInt() == 1);
        for (const TagDef &tag : def->tags) {
            if (tag.columns.isEmpty())
                continue; // the deleted mark: rows are deleted physically
            // An index is named after its table and tag, since SQLite index names share one
            // namespace within a database and a tag name alone could clash.
            const QString name = u"%1_%2"_s.arg(def->name, tag.name);
            const std::string where = name.toStdString();
            ASSERT_TRUE(indexes.contains(name.toLower())) << where << " missing";
            EXPECT_EQ(indexes.value(name.toLower()), tag.unique) << where;
            QStringList columns;
            for (const QVariantList &column :
                 rows(*m_session, u"PRAGMA index_info(\"%1\")"_s.arg(name)))
                columns << column[2].toString();
            // The order is compared as well, because an index on the same columns in another order
            // would sort and search differently.
            EXPECT_EQ(columns, tag.columns) << where;
        }
    }
}

TEST_F(CreatedContainer, StartsEmptyWithCountersThatCanBeSet)
{
    for (const TableDef *def : model::containerTables()) {
        const auto count = rows(*m_session, u"SELECT COUNT(*) FROM \"%1\""_s.arg(def->name));
        ASSERT_EQ(count.size(), 1);
        EXPECT_EQ(count[0][0].toLongLong(), 0) << def->name.toStdString();
        if (def->hasId) {
            // Asking for the next id does not use it up: 84 is read below before the insert, and
            // the inserted row still gets 84.
            const auto next = m_session->nextId(def->name);
            ASSERT_TRUE(next.ok()) << def->name.toStdString();
            EXPECT_EQ(next.value(), 1) << def->name.toStdString();
        }
    }

    ASSERT_TRUE(m_session->setNextId(u"POHYB"_s, 84).ok());
    EXPECT_EQ(m_session->nextId(u"POHYB"_s).value(), 84);
    // No column is named, so the row consists of the counter's id and the column defaults, which
    // the following checks read back as zeros and empty texts.
    const auto inserted = m_session->exec(u"INSERT INTO POHYB DEFAULT VALUES"_s);
    ASSERT_TRUE(inserted.ok()) << inserted.error().text.toStdString();
    const auto row = rows(*m_session, u"SELECT id, castka, poznamka, datum, export FROM POHYB"_s);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toLongLong(), 84);
    EXPECT_EQ(row[0][1].toLongLong(), 0);
    EXPECT_EQ(row[0][2].toString(), QString());
    EXPECT_EQ(row[0][3].toString(), QString());
    EXPECT_EQ(row[0][4].toLongLong(), 0);
    EXPECT_EQ(m_session->nextId(u"POHYB"_s).value(), 85);
}

TEST(DTavro, ShowsItsStepsInPassingWaitWindowsByDefault)
{
    QTemporaryDir dir;
    platform::ScriptedMessages messages;
    // The scope is declared after the messages it refers to, so it ends before they are destroyed.
    platform::MessagesScope scope(messages);
    ASSERT_TRUE(model::DTavro::create(dir.path()).ok());
    QStringList waits;
    for (const auto &shown : messages.shown()) {
        // A window of any other kind would make the user answer something during creation.
        EXPECT_EQ(shown.kind, platform::ScriptedMessages::Kind::Wait);
        waits << shown.text;
    }
    EXPECT_EQ(waits, expectedStatus());
}

class DTavroExisting : public ::testing::TestWithParam<const char *>
{};

// The second name differs only in case. On a case-sensitive file system a plain lookup of the
// container's name would miss it, so the refusal has to compare names without regard to case.
TEST_P(DTavroExisting, RefusesAFolderThatHoldsAContainer)
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("older data");
    existing.close();

    QStringList status;
    const auto created = model::DTavro::create(dir.path(), [&](const QString &t) { status << t; });
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.error().code, ErrorCode::Duplicate);
    EXPECT_FALSE(status.contains(u"Finished."_s));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("older data"));
    // The folder must hold the old file and nothing else, so the refusal leaves no half-built
    // container beside it.
    EXPECT_EQ(entries(dir), QStringList{QString::fromLatin1(GetParam())});
}

INSTANTIATE_TEST_SUITE_P(Names,
                         DTavroExisting,
                         ::testing::Values("DTAVRO.sqlite", "dtavro.SQLITE"),
                         [](const auto &info) {
                             return info.index == 0 ? "as_created" : "other_case";
                         });

TEST(DTavro, RefusesAMissingFolder)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"DATA"_s);
    const auto created = model::DTavro::create(missing, [](const QString &) {});
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.error().code, ErrorCode::NotFound);
    // The folder is not made on the way; a mistyped path has to end in an error and not in a new
    // empty container.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(DTavro, AContainerAppearingMeanwhileIsKeptAndTheNewOneDropped)
{
    QTemporaryDir dir;
    const QString last = u"Creating table %1..."_s.arg(model::containerTables().back()->name);
    // The status callback is used as a hook into the middle of the creation. At the last table the
    // first check for an existing container has long passed, so only the final step can still
    // notice the other file.
    const auto created = model::DTavro::create(dir.path(), [&](const QString &text) {
        if (text != last)
            return;
        // Leaving the callback closes the file, so its content is on disk before creation goes on.
        // The container being built must have another path until the end, or this would truncate
        // it.
        QFile other(containerPath(dir));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("made by another workstation");
    });
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.error().code, ErrorCode::Duplicate);
    QFile kept(containerPath(dir));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("made by another workstation"));
    // One entry means that the unfinished container was removed as well, not just left under its
    // working name.
    EXPECT_EQ(entries(dir), QStringList{QString::fromLatin1(DataSession::ContainerFile)});
}

TEST(DTavro, AnAbortHalfWayLeavesNothingBehind)
{
    QTemporaryDir dir;
    EXPECT_THROW(model::DTavro::create(dir.path(),
                                       [](const QString &text) {
                                           // The exception leaves through create, which has to
                                           // tidy up while it unwinds. It comes at a table step,
                                           // when the building has already started, so there is
                                           // something to remove.
                                           if (text == u"Creating table POHYB..."_s)
                                               throw std::runtime_error("interrupted");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(entries(dir), QStringList());
}
