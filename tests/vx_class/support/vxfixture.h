// A working folder with a data folder, a service object on it and scripted messages.
#pragma once

#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <platform/tabledef.h>
#include <vx_class/core/vxproc.h>

#include <QByteArray>
#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

/// Test tables: SKLADY, ZBOZI and PARTNERI in the container (registered once per process).
void registerTestTables();

class VxFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The fixed moment the log is stamped with: 26.12.2026 08:05:03.
    static QDateTime moment();
    /// Opens a new data session (the first is number 1) and returns it.
    platform::DataSession &newSession(int *number = nullptr);
    /// The bytes of the log file, empty when there is none.
    QByteArray logBytes() const;
    QString workFolder() const { return m_dir.path(); }
    QString dataFolder() const;

    QTemporaryDir m_dir;
    platform::ScriptedMessages m_messages;
    std::unique_ptr<platform::MessagesScope> m_scope;
    std::unique_ptr<vx::VxProc> m_vx;
    int m_ended = 0; // how often the program was wound down
};
