// A data folder in a temporary directory with the goods table and a free table, for the
// engine's tests.
#pragma once

#include "common/goods.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/tabledef.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace enginetest {

/// FREEPOKUS: a free table beside the shared goods table ZBOZI (common/goods.h).
const platform::TableDef &freeTable();

/// Registers the tables once; opens `session()` on a fresh folder with ZBOZI and FREEPOKUS.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    std::unique_ptr<platform::DataSession> openSession() const;
    platform::Cursor *openGoods(platform::DataSession &session,
                                const QString &alias = "ZBOZI",
                                platform::OpenMode mode = platform::OpenMode::Shared) const;

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<platform::DataSession> m_session;
};

} // namespace enginetest
