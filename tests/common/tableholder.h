// Another process that holds the goods table of a data folder, for the lock tests across
// processes: the test binary itself, run again with the filter of its holder test.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace testsupport {

class TableHolder
{
public:
    ~TableHolder(); // kills a holder still running

    /// Starts this binary with `--gtest_filter=<holderTest>` holding ZBOZI of `folder`, shared
    /// or `exclusive`, and with `record` > 0 also that record's lock. True once the holder has
    /// said it is ready (at most ten seconds); output() tells what it said otherwise.
    bool start(const QString &holderTest, const QString &folder, bool exclusive, int record = 0);
    /// Kills the holder (SIGKILL: only the kernel releases what it held); true when it ended.
    bool kill();
    /// Tells the holder to close the table; true once it has.
    bool close();
    /// Ends the holder's input and waits for it to finish.
    void finish();
    const QByteArray &output() const { return m_output; }

    /// The holder's own side, the body of its test: skips the test unless this process was
    /// started by start(); holds as it was told until its input ends.
    static void hold();

private:
    bool waitFor(const QByteArray &line);

    QProcess m_process;
    QByteArray m_output;
};

} // namespace testsupport
