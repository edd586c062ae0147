// Data folders for tests: a fresh one with its tables, more sessions on it, rows put in.
#pragma once

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/record.h>
#include <platform/tabledef.h>

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace testsupport {

/// Registers `tables`, opens a new data folder (its container created) in `folder` into
/// `session` and creates the tables there. A failed step fails the test fatally: call it
/// under ASSERT_NO_FATAL_FAILURE.
void createDataFolder(const QString &folder,
                      std::initializer_list<const platform::TableDef *> tables,
                      std::unique_ptr<platform::DataSession> &session);

/// One more session on `folder`; nullptr, the test failed, when it does not open.
std::unique_ptr<platform::DataSession> openSession(const QString &folder);

/// Inserts `row` through `cursor` and returns its rowid; 0, the test failed, when it fails.
std::int64_t insertRow(platform::Cursor &cursor, const platform::Record &row);

} // namespace testsupport
