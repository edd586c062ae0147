/*
 * Sets up the database side of a test. createDataFolder registers the table definitions, then
 * creates the container and the tables in it; openSession and insertRow work on such a folder
 * afterwards. Errors of the platform calls become gtest failures that carry the error's text.
 */
#include "datafolder.h"

#include <gtest/gtest.h>

namespace testsupport {

void createDataFolder(const QString &folder,
                      std::initializer_list<const platform::TableDef *> tables,
                      std::unique_ptr<platform::DataSession> &session)
{
    for (const platform::TableDef *table : tables)
        platform::SchemaRegistry::add(table);
    platform::SessionOptions options;
    options.createContainer = true;
    auto opened = platform::DataSession::open(folder, options);
    ASSERT_TRUE(opened) << opened.error().text.toStdString();
    // Handed over before the tables are created, so the caller holds an open session even when a
    // createTable below fails.
    session = std::move(opened).value();
    for (const platform::TableDef *table : tables) {
        auto created = session->createTable(*table);
        ASSERT_TRUE(created) << created.error().text.toStdString();
    }
}

std::unique_ptr<platform::DataSession> openSession(const QString &folder)
{
    auto opened = platform::DataSession::open(folder);
    EXPECT_TRUE(opened) << (opened ? std::string() : opened.error().text.toStdString());
    return opened ? std::move(opened).value() : nullptr;
}

std::int64_t insertRow(platform::Cursor &cursor, const platform::Record &row)
{
    auto id = cursor.insert(row);
    EXPECT_TRUE(id) << (id ? std::string() : id.error().text.toStdString());
    return id ? id.value() : 0;
}

} // namespace testsupport
