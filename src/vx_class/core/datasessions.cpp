// The data sessions of the program by number.
#include "datasessions.h"

#include <platform/datasession.h>

using namespace Qt::StringLiterals;

namespace vx {

// Defaulted here because destroying the held sessions needs the full DataSession type, which
// datasession.h supplies.
DataSessions::~DataSessions() = default;

platform::Result<int> DataSessions::create()
{
    if (!m_opener)
        return platform::makeError(platform::ErrorCode::Failed,
                                   u"Datové seance nemají otevírač."_s);
    auto opened = m_opener();
    if (!opened)
        return opened.error();
    return add(std::move(opened).value());
}

int DataSessions::add(std::unique_ptr<platform::DataSession> session)
{
    // A failed opener in create() never gets here, so it uses up no number; a number freed by
    // remove() is not handed out again.
    const int number = m_next++;
    m_sessions[number] = std::move(session);
    // 0 stands for no current session; the next one added then takes the place.
    if (m_current == 0)
        m_current = number;
    return number;
}

platform::DataSession *DataSessions::find(int number) const
{
    const auto found = m_sessions.find(number);
    return found == m_sessions.end() ? nullptr : found->second.get();
}

void DataSessions::remove(int number)
{
    // Destroys the session, so pointers to it from find() must not be used afterwards.
    m_sessions.erase(number);
    if (m_current == number)
        m_current = 0;
}

std::vector<int> DataSessions::numbers() const
{
    std::vector<int> result;
    for (const auto &entry : m_sessions)
        result.push_back(entry.first);
    return result;
}

bool DataSessions::makeCurrent(int number)
{
    if (!contains(number))
        return false;
    m_current = number;
    return true;
}

void DataSessions::closeAllTables()
{
    for (const auto &entry : m_sessions) {
        // Rolled back before the tables are closed; the sessions themselves stay and keep their
        // numbers.
        entry.second->rollbackAll();
        entry.second->closeAll();
    }
}

} // namespace vx
