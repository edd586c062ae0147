// FtpClient: one FTP connection (libcurl) for putting, fetching, deleting and listing files,
// with TLS when the server offers it.
#pragma once

#include "result.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace platform {

struct FtpEntry
{
    QString name;
    qint64 size = 0;
    QDateTime modified; // the server's stamp, its local time
};

/// Remote paths are relative to the folder the login lands in unless they start with "/";
/// each operation reuses the connection while the server keeps it. The password goes to the
/// server only and is never part of a URL, a message or a log. Every operation fails with
/// Invalid for a path holding a control character (it would end the FTP command early),
/// NotFound when the server refuses the file or folder, Failed for any other fault, with a
/// Czech text and libcurl's code as native.
class FtpClient
{
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    /// Logs in to `server` (host, host:port or an ftp:// URL; port 21 by default). TLS is
    /// asked for and used when the server offers it, with the certificate checked.
    Result<void> open(const QString &server, const QString &user, const QString &password);
    void close();
    bool isOpen() const;

    /// Changes the current folder (relative to the current one, or with `fromLogin` to the
    /// login folder, unless it starts with "/"); NotFound, the folder unchanged, when the
    /// server has no such folder.
    Result<void> changeDir(const QString &folder, bool fromLogin = false);
    /// The current folder, "" for the login folder.
    QString currentDir() const;
    /// The files (no folders) of the current folder whose names match `mask` ("*" and "?",
    /// any case; "*.*" and an empty mask match every name), in the server's order.
    Result<std::vector<FtpEntry>> list(const QString &mask);
    /// Sends the local file to `remotePath` (relative to the current folder).
    Result<void> put(const QString &localPath, const QString &remotePath);
    /// Fetches `remotePath` into `localPath`, which is replaced in one step only when the
    /// whole file came.
    Result<void> get(const QString &remotePath, const QString &localPath);
    /// Deletes `remotePath` on the server.
    Result<void> remove(const QString &remotePath);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
