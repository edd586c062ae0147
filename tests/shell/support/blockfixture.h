// A stock folder with a few items, balances and partners, and a window holding a block and one
// control after it: the ground of the item and partner block tests.
#pragma once

#include "model/support/stockdb.h"

#include <shell/shellglobals.h>
#include <vx_class/core/globals.h>

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace blocktest {

/// Items (code, name, supplement, sort key; 3 retired, 4 non-stock), balances in warehouses 1
/// and 2, partners 11 to 14 (13 retired) and NAST with four-character digit codes.
class BlockFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    platform::DataSession &session() { return m_db.session(); }
    platform::ScriptedMessages &messages() { return m_db.messages(); }

    /// Puts `block` into a shown, active window followed by the line edit "mnozst".
    void place(QWidget *block);
    /// The ids of the rows of a cursor in its order (walks it, then goes back to the first).
    static std::vector<qint64> ids(platform::Cursor &cursor);

    testsupport::StockDb m_db;
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_next = nullptr;
    vx::Globals m_savedGlobals;
    shell::ShellGlobals m_savedShell;
};

} // namespace blocktest
