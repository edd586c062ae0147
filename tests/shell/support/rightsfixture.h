// A data folder with the program's real users table, a service object and a rights object.
#pragma once

#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <vx_class/access/security.h>
#include <vx_class/core/vxproc.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class RightsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Appends a users row and returns its record number.
    std::int64_t addUser(int number, const QString &name, const QString &rights = {});
    /// A fresh read of a users row through another session, as another workstation sees it.
    platform::Record storedRow(std::int64_t rowid);
    /// Makes `rowid` the current row of the alias UZIVATEL, as the users form leaves it.
    void makeCurrent(std::int64_t rowid);

    QTemporaryDir m_dir;
    platform::ScriptedMessages m_messages;
    std::unique_ptr<platform::MessagesScope> m_scope;
    std::unique_ptr<vx::VxProc> m_vx;
    std::unique_ptr<vx::Security> m_security;
    platform::DataSession *m_session = nullptr;
};
