// ftp: transfers of files and folders to and from an FTP server for a host screen.
#pragma once

#include <platform/ftpclient.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vx {

class fmftp;

/// A host sets the properties, calls otevri_ftp, the transfers and zavri_ftp. Every refusal is
/// a box (titled "Upozornění ... "); the last failure's Czech text stays in lastError. The
/// password lives only in xx_HESLO_FTP and goes to the server alone. A name fetched from the
/// server is refused when it holds a separator or is "." or "..", so a download never
/// writes outside its local folder. There is no dial-up on this system: xx_NE_MODEM changes
/// nothing.
class ftp
{
public:
    ftp();
    ~ftp();
    ftp(const ftp &) = delete;
    ftp &operator=(const ftp &) = delete;

    QString xx_NAZEV_FTP;        // server: host, host:port or ftp:// URL
    QString xx_JMENO_FTP;        // user name
    QString xx_HESLO_FTP;        // password
    bool xx_NE_MODEM = false;    // no dial-up first (there is none here)
    QString xx_ZDROJOVY_ADRESAR; // source folder: local for an upload, remote for a download
    QString xx_CILOVY_ADRESAR;   // put before each name: remote for an upload, local for a download
    QString xx_maska = QStringLiteral("*.*");
    bool xx_SMAZ_PO_KOPIROVANI = false;     // delete each fetched file on the server
    std::vector<platform::FtpEntry> xx_dir; // filled by dir_ftp
    QString lastError;

    /// The host's status bar; nothing by default.
    std::function<void(const QString &)> status;

    /// The connected client, nullptr while not connected.
    platform::FtpClient *xx_FTP() const { return m_client.get(); }

    bool otevri_ftp();
    bool zavri_ftp();
    bool soubor_na_ftp(const QString &xx_SOUBOR);
    bool soubor_z_ftp(const QString &xx_SOUBOR);
    /// Uploads every file of the local source folder that matches the mask, logging each in an
    /// fmftp window that is shown modally at the end; the connection stays open.
    bool adresar_na_ftp();
    /// Downloads every file of the server's source folder that matches the mask, logging as
    /// adresar_na_ftp, then disconnects. False, before any window, when the folder cannot be
    /// entered or read or is empty.
    bool adresar_z_ftp();
    bool zmena_ftp_adresare(const QString &xx_ADRESAR);
    bool dir_ftp();

private:
    void say(const QString &text);
    bool enterSource();
    std::optional<std::vector<platform::FtpEntry>> listSource();
    void finish(fmftp &window, int errors, double seconds, bool upload);

    std::unique_ptr<platform::FtpClient> m_client;
};

} // namespace vx
