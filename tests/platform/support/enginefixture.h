// A data folder in a temporary directory with two small tables, for the engine's tests.
#pragma once

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/tabledef.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace enginetest {

/// ZBOZI: id, kod C(10), nazev C(20), cena Y, mnozstvi N(10,3), aktivni L, datum D, cas T,
/// poznamka M; tags KOD (kod, unique) and NAZEV (nazev). FREEPOKUS: a free table.
const platform::TableDef &goodsTable();
const platform::TableDef &freeTable();

/// Registers the tables once; opens `session()` on a fresh folder with both tables created.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    std::unique_ptr<platform::DataSession> openSession() const;
    platform::Cursor *openGoods(platform::DataSession &session,
                                const QString &alias = "ZBOZI",
                                platform::OpenMode mode = platform::OpenMode::Shared) const;
    /// Inserts a row of ZBOZI and returns its rowid.
    std::int64_t addGoods(platform::Cursor &cursor, const QString &kod, const QString &nazev);

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<platform::DataSession> m_session;
};

} // namespace enginetest
