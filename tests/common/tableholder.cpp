/*
 * Plays both sides of a lock test across processes. The parent's start() passes its wishes in
 * environment variables and waits for a ready line; the child runs hold(), which opens the table,
 * takes the lock and then obeys lines on its standard input. The two stay in step through "HOLDER"
 * lines, so the texts written and awaited must match.
 */
#include "tableholder.h"

#include "goods.h"
#include "helperprocess.h"

#include <platform/datasession.h>

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Shared by start(), which sets them, and hold(), which reads them; an unset folder marks a
// process that start() did not launch.
const QString FolderVariable = u"TAVRO_HOLDER_FOLDER"_s;
const QString ExclusiveVariable = u"TAVRO_HOLDER_EXCLUSIVE"_s;
const QString RecordVariable = u"TAVRO_HOLDER_RECORD"_s;

} // namespace

TableHolder::~TableHolder()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool TableHolder::start(const QString &holderTest,
                        const QString &folder,
                        bool exclusive,
                        int record)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(FolderVariable, folder);
    env.insert(ExclusiveVariable, exclusive ? u"1"_s : u"0"_s);
    env.insert(RecordVariable, QString::number(record));
    // Lets the same object start a new holder after kill().
    m_killed = false;
    return startHelper(m_process, holderTest, env) && waitFor("HOLDER ready");
}

bool TableHolder::kill()
{
    m_process.kill();
    m_killed = true;
    // A holder that had already ended by itself gives NormalExit, so the kill counts as failed.
    return m_process.waitForFinished(10'000) && m_process.exitStatus() == QProcess::CrashExit;
}

bool TableHolder::close()
{
    m_process.write("close\n");
    return waitFor("HOLDER closed");
}

void TableHolder::finish()
{
    if (!m_killed)
        expectEndsCleanly(m_process, m_output);
}

bool TableHolder::waitFor(const QByteArray &line)
{
    return readUntil(m_process, m_output, line);
}

void TableHolder::hold()
{
    const QString folder = qEnvironmentVariable(qPrintable(FolderVariable));
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the holder of the tests across processes";
    platform::SchemaRegistry::add(&goodsTable());
    auto session = platform::DataSession::open(folder);
    ASSERT_TRUE(session);
    const bool exclusive = qEnvironmentVariableIntValue(qPrintable(ExclusiveVariable)) == 1;
    ASSERT_TRUE(session.value()->use(u"ZBOZI"_s,
                                     u"ZBOZI"_s,
                                     exclusive ? platform::OpenMode::Exclusive
                                               : platform::OpenMode::Shared));
    // Records are numbered from 1; 0 means that the table alone is held.
    if (const int record = qEnvironmentVariableIntValue(qPrintable(RecordVariable)); record > 0) {
        ASSERT_TRUE(session.value()->lockRecord(u"ZBOZI"_s, record, platform::LockWait::NoWait));
    }
    // std::endl flushes; a line left in the buffer of the pipe would keep the parent waiting.
    std::cout << "HOLDER ready" << std::endl;
    std::string line;
    // Blocks here with the table held; the end of the input ends the loop and the test.
    while (std::getline(std::cin, line)) {
        if (line == "close") {
            session.value()->close(u"ZBOZI"_s);
            std::cout << "HOLDER closed" << std::endl;
        }
    }
}

} // namespace testsupport
