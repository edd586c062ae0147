// A real FTP server for the tests: Debian's pyftpdlib on a free local port, for one test.
#pragma once

#include <QProcess>
#include <QString>

namespace testsupport {

class FtpServer
{
public:
    ~FtpServer(); // stops the server

    /// Serves `root` to the user `user` with `password` (full rights) on 127.0.0.1 at a port
    /// the system picks. False, with whyNot() telling why, when it did not start in ten seconds.
    bool start(const QString &root, const QString &user, const QString &password);
    /// "127.0.0.1:<port>"
    QString address() const;
    const QString &whyNot() const { return m_whyNot; }

private:
    QProcess m_process;
    int m_port = 0;
    QString m_whyNot;
};

} // namespace testsupport
