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

    /// Starts this binary to run the disabled test `holderTest` ("Suite.DISABLED_Name"), holding
    /// ZBOZI of `folder`, shared or `exclusive`, and with `record` > 0 also that record's lock.
    /// True once the holder has said it is ready (at most ten seconds); output() tells what it
    /// said otherwise.
    bool start(const QString &holderTest, const QString &folder, bool exclusive, int record = 0);
    /// Kills the holder (SIGKILL: only the kernel releases what it held); true when the kill
    /// ended it while it held (it never ends by itself before its input does).
    bool kill();
    /// Tells the holder to close the table; true once it has.
    bool close();
    /// Ends the holder's input and expects it to end cleanly (exit code 0: no failed test and
    /// no sanitizer finding in it); after kill() it only checks nothing more.
    void finish();
    const QByteArray &output() const { return m_output; }

    /// The holder's own side, the body of its test: skips the test unless this process was
    /// started by start(); holds as it was told until its input ends.
    static void hold();

private:
    bool waitFor(const QByteArray &line);

    QProcess m_process;
    QByteArray m_output;
    bool m_killed = false;
};

} // namespace testsupport
