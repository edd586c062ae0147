// The data sessions of the program by number: 1 is the default session, screens add theirs.
#pragma once

#include <platform/result.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {
class DataSession;
}

namespace vx {

/// Owns every data session and names each by a number. Session 1 is the default session (the
/// first one created); screens create private ones and point the service object at them with
/// nastavds. Numbers are never reused, so a stale number never names another screen's session.
/// One of the sessions is current: the one the table services last switched to.
class DataSessions
{
public:
    /// Opens a new session on the data folder (start-up sets it; see setOpener).
    using Opener = std::function<platform::Result<std::unique_ptr<platform::DataSession>>()>;

    DataSessions() = default;
    ~DataSessions();
    DataSessions(const DataSessions &) = delete;
    DataSessions &operator=(const DataSessions &) = delete;

    void setOpener(Opener opener) { m_opener = std::move(opener); }
    /// Opens a new session with the opener and returns its number (1 for the first).
    /// Fails with the opener's error, or Failed when no opener is set.
    platform::Result<int> create();
    /// Takes an opened session and returns its number.
    int add(std::unique_ptr<platform::DataSession> session);
    /// The session of that number, nullptr when there is none.
    platform::DataSession *find(int number) const;
    bool contains(int number) const { return find(number) != nullptr; }
    /// Closes the session of that number (its transactions roll back, its tables close).
    /// The current session becomes none when it was this one.
    void remove(int number);
    /// The numbers of the live sessions, ascending.
    std::vector<int> numbers() const;

    /// Makes that session current; false, nothing changed, when it does not exist.
    bool makeCurrent(int number);
    int currentNumber() const { return m_current; }
    /// The current session, nullptr when none is.
    platform::DataSession *current() const { return find(m_current); }

    /// Rolls back the open transactions and closes the tables of every session (the end of
    /// the program after an error); the sessions stay registered.
    void closeAllTables();

private:
    Opener m_opener;
    std::map<int, std::unique_ptr<platform::DataSession>> m_sessions;
    int m_next = 1;
    int m_current = 0;
};

} // namespace vx
