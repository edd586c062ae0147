/*
 * Runs a Python FTP server as a child process and talks to it over its standard streams. start()
 * launches the script and waits for one line with the port, which address() then uses. The child
 * serves as long as its standard input stays open, and the destructor closes that to end it.
 */
#include "ftpserver.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Binds port 0, prints the port the system gave and serves until its input ends.
const char Script[] = R"(
import sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import logging
logging.disable(logging.CRITICAL)
root, user, password = sys.argv[1:4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.passive_ports = None
server = FTPServer(("127.0.0.1", 0), handler)
print("PORT", server.socket.getsockname()[1], flush=True)
threading.Thread(target=lambda: (sys.stdin.read(), server.close_all()), daemon=True).start()
server.serve_forever(timeout=0.2)
)";

QString python()
{
    // Debian's interpreter, where the package lives, before any other on the path.
    if (QFile::exists(u"/usr/bin/python3"_s))
        return u"/usr/bin/python3"_s;
    // Empty when no python3 is found; start() tests for that.
    return QStandardPaths::findExecutable(u"python3"_s);
}

} // namespace

FtpServer::~FtpServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A thread of the script blocks reading standard input; closing it lets that read return and
    // the server close. Killing is left for a child still running after three seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool FtpServer::start(const QString &root, const QString &user, const QString &password)
{
    const QString interpreter = python();
    if (interpreter.isEmpty()) {
        m_whyNot = u"python3 is not installed"_s;
        return false;
    }
    // Keeps Python's warnings out of the output, which must begin with PORT.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(interpreter, {u"-c"_s, QString::fromUtf8(Script), root, user, password});
    if (!m_process.waitForStarted(10'000)) {
        m_whyNot = u"python3 did not start: "_s + m_process.errorString();
        return false;
    }
    QByteArray output;
    QDeadlineTimer deadline(10'000);
    // The line may come in pieces, so reading goes on to the newline, with one deadline for the
    // whole loop.
    while (!output.contains('\n') && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime()))
            && m_process.state() == QProcess::NotRunning)
            break;
        output += m_process.readAllStandardOutput();
    }
    if (!output.startsWith("PORT ")) {
        m_whyNot = u"the FTP server (python3-pyftpdlib) did not start: "_s
                   + QString::fromUtf8(m_process.readAllStandardError()).trimmed();
        return false;
    }
    // Skips the five characters of "PORT ": "PORT 40321" and its newline give 40321.
    m_port = output.mid(5).trimmed().toInt();
    return m_port > 0;
}

QString FtpServer::address() const
{
    return u"127.0.0.1:%1"_s.arg(m_port);
}

} // namespace testsupport
