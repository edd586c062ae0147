// A service object on a data folder whose container holds the users table.
#pragma once

#include "vxfixture.h"

#include <platform/cursor.h>

#include <QString>

#include <cstdint>

struct UserRow
{
    int number = 0;
    QString name;
    QString hash;
    QString clear; // jm_heslo
    bool retired = false;
    bool admin = false;
    QString rights;     // tavro
    QString parameters; // p_tavro
};

class UsersFixture : public VxFixture
{
protected:
    void SetUp() override;

    platform::DataSession &session() { return *m_session; }
    /// Appends a row and returns its record number.
    std::int64_t addUser(const UserRow &user);
    /// A fresh read of the row of record number `rowid`.
    platform::Record row(std::int64_t rowid);
    /// Reads the users table through a second session, as another workstation would.
    platform::Record rowOfNumber(int number);

    platform::DataSession *m_session = nullptr;
};
