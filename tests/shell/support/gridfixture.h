// A data folder with the shared goods table shown in a list grid on a named form, with scripted
// messages and a logged user: the ground of the list grid tests.
#pragma once

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <platform/tabledef.h>
#include <shell/listgrid.h>
#include <vx_class/core/globals.h>

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace gridtest {

/// The grid's designed columns: Kód (KOD), Název (NAZEV), Druh (DRUH), Druh 2 (DRUH again),
/// Cena (no sort), Množství, Datum, Aktivní, Změna.
std::vector<shell::ListGrid::Column> goodsColumns();

class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Inserts a row; returns its record number.
    std::int64_t addRow(const QString &kod, const QString &nazev, int druh = 1);
    /// Inserts `count` rows numbered from 1 in one statement (kod "000001"..., nazev from the
    /// end backwards so that the two orders differ).
    void addRows(int count);
    /// A fresh form "FMTEST" holding the grid "Vx_grid1" over the shared goods table ZBOZI, shown at 600x400.
    shell::ListGrid *openGrid(std::vector<shell::ListGrid::Column> columns = goodsColumns());
    /// Deletes the form (the grid saves its layout).
    void closeGrid();
    /// Clicks the header of `column` as a user does.
    void clickHeader(int column);
    /// The kod of each fetched row of the grid, in its order.
    QStringList shownCodes() const;

    QTemporaryDir m_dir;
    std::unique_ptr<platform::DataSession> m_session;
    platform::Cursor *m_cursor = nullptr;
    platform::ScriptedMessages m_messages;
    std::unique_ptr<platform::MessagesScope> m_scope;
    std::unique_ptr<QWidget> m_form;
    shell::ListGrid *m_grid = nullptr;
    vx::Globals m_savedGlobals;
};

} // namespace gridtest
