/*
 * Moves single files or whole folders over one FTP connection held in m_client. The caller sets
 * the server, the user and the folders, connects with otevri_ftp and then runs the transfers; the
 * single-file methods fail without a client. The folder methods call the single-file ones for each
 * name, count the failures and log the progress in an fmftp window that turns modal at the end. A
 * folder upload leaves the connection open, while a folder download closes it.
 */
#include "ftp.h"

#include "fmftp.h"

#include <platform/messages.h>
#include <vx_class/controls/vx_status.h>

#include <QDir>
#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace vx {

static const QString Title = u"Upozornění ... "_s;

ftp::ftp() = default;
ftp::~ftp() = default;

void ftp::say(const QString &text)
{
    if (status)
        status(text);
}

bool ftp::otevri_ftp()
{
    // The password is tested as typed, because blanks may belong to it, while the server and the
    // user name must hold more than blanks.
    if (xx_NAZEV_FTP.trimmed().isEmpty() || xx_HESLO_FTP.isEmpty()
        || xx_JMENO_FTP.trimmed().isEmpty()) {
        platform::messages().box(
            u"Není zadáno jméno, název, nebo heslo pro připojení FTP !!!"_s, 16, Title);
        return false;
    }
    say(u"Navazuji spojení modemem ... "_s);
    say(u"Navazuji spojení s FTP serverem ... "_s);
    auto client = std::make_unique<platform::FtpClient>();
    if (auto opened = client->open(xx_NAZEV_FTP.trimmed(), xx_JMENO_FTP.trimmed(), xx_HESLO_FTP);
        !opened) {
        lastError = opened.error().text;
        say(u"Spojení s FTP serverem se nepodařilo provést ... "_s);
        platform::messages().box(u"Nepodařilo se provést spojení s FTP serverem !!!"_s, 16, Title);
        say({});
        return false;
    }
    // The client is kept only once it has connected. A failed attempt therefore leaves an earlier
    // connection in place, and a successful one replaces it.
    m_client = std::move(client);
    say(u"Spojení s FTP serverem bylo úspěšně provedeno ... "_s);
    return true;
}

bool ftp::zavri_ftp()
{
    say(u"Ukončení spojení s FTP serverem ... "_s);
    m_client.reset();
    say({});
    return true;
}

// Turns a result into a yes or no and keeps the error text. A success does not clear lastError, so
// it may still hold the text of an earlier failure.
static bool failed(const platform::Result<void> &result, QString &lastError)
{
    if (!result)
        lastError = result.error().text;
    return !result;
}

bool ftp::soubor_na_ftp(const QString &xx_SOUBOR)
{
    if (!m_client) {
        lastError = u"Spojení se serverem FTP není navázáno."_s;
        return false;
    }
    const QString name = xx_SOUBOR.trimmed();
    // The folders are put before the name as they stand, with no separator added: "out/" and
    // "a.txt" give "out/a.txt", but "out" would give "outa.txt".
    return !failed(m_client->put(xx_ZDROJOVY_ADRESAR + name, xx_CILOVY_ADRESAR + name), lastError);
}

// A plain file name: no folder part, nothing that leads out of the folder it is put in.
static bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(u':')
           && std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
}

bool ftp::soubor_z_ftp(const QString &xx_SOUBOR)
{
    if (!m_client) {
        lastError = u"Spojení se serverem FTP není navázáno."_s;
        return false;
    }
    const QString name = xx_SOUBOR.trimmed();
    // The name comes from the server and becomes part of a local path, so it is checked before
    // anything is fetched. A name such as "../a.txt" would otherwise be written outside the target
    // folder.
    if (!isPlainName(name)) {
        lastError = u"Soubor „%1“ ze serveru FTP nelze uložit: jeho název obsahuje cestu."_s.arg(
            name.simplified());
        return false;
    }
    // The file is asked for by its bare name, so the server's current folder must already be the
    // source folder; adresar_z_ftp sees to that through enterSource.
    if (failed(m_client->get(name, xx_CILOVY_ADRESAR + name), lastError))
        return false;
    // The server's copy is removed only after the fetch has succeeded. A failed removal returns
    // false although the local file is there, so a folder download counts it as an error.
    if (xx_SMAZ_PO_KOPIROVANI)
        return !failed(m_client->remove(name), lastError);
    return true;
}

static QString seconds(double value)
{
    // Two decimals in a field of six characters: 1.5 becomes "  1.50", which keeps the times
    // aligned.
    return u"Čas: "_s + u"%1"_s.arg(value, 6, 'f', 2);
}

void ftp::finish(fmftp &window, int errors, double total, bool upload)
{
    const QString summary = errors > 0 ? (upload ? u"Během odesílání došlo k %1 chybám."_s
                                                 : u"Během stahování došlo k %1 chybám."_s)
                                             .arg(errors)
                                       : (upload ? u"Odesílání dat bylo dokončeno."_s
                                                 : u"Stažení dat bylo dokončeno."_s);
    window.status()->zapis(1, summary);
    window.status()->zapis(2, seconds(total));
}

bool ftp::adresar_na_ftp()
{
    fmftp window;
    // The window is shown without blocking, so that the loop below can run while the lines appear
    // in it.
    window.setModal(false);
    window.show();
    // An empty mask takes every name, with or without a dot. Subfolders are left out, and the
    // order is by name.
    const QStringList files
        = QDir(xx_ZDROJOVY_ADRESAR)
              .entryList({xx_maska.trimmed().isEmpty() ? u"*"_s : xx_maska.trimmed()},
                         QDir::Files,
                         QDir::Name);
    int errors = 0;
    QElapsedTimer all;
    all.start();
    for (const QString &name : files) {
        QElapsedTimer one;
        one.start();
        window.zapis(true, u"Odesílání souboru "_s + name + u" ..."_s, u"stahovani.gif"_s);
        if (soubor_na_ftp(name)) {
            // Replaces the "sending" line of the same file, so each file ends up with one line
            // that tells its outcome.
            window.zapis(
                false, u"Soubor "_s + name + u" byl odeslán na FTP server..."_s, u"ano.bmp"_s);
        } else {
            ++errors;
            window.zapis(false,
                         u"Soubor "_s + name + u" se nepodařilo na FTP server odeslat ..."_s,
                         u"ne.gif"_s);
        }
        window.status()->zapis(2, seconds(double(one.elapsed()) / 1000));
    }
    finish(window, errors, double(all.elapsed()) / 1000, true);
    // A change of modality takes effect only when a window is shown again, so it is hidden first.
    // exec then holds the caller until the user has read the log and closed it.
    window.hide();
    window.setModal(true);
    window.exec();
    return errors == 0;
}

bool ftp::enterSource()
{
    // From the login folder, so that a listing before the download does not move it.
    if (m_client && m_client->changeDir(xx_ZDROJOVY_ADRESAR, true))
        return true;
    // The same box serves a missing connection and a folder that cannot be entered.
    platform::messages().box(u"Adresář "_s + xx_ZDROJOVY_ADRESAR
                                 + u" nebyl na FTP serveru nalezen. Data nebudou stažena!"_s,
                             16,
                             Title);
    return false;
}

// Lists the server's current folder, so enterSource has to come first; it also makes sure that
// m_client is set, which is not tested here. An empty optional means a failed listing, while an
// empty vector means that nothing matched.
std::optional<std::vector<platform::FtpEntry>> ftp::listSource()
{
    const QString mask = xx_maska.trimmed().isEmpty() ? u"*.*"_s : xx_maska.trimmed();
    auto listed = m_client->list(mask);
    if (!listed) {
        lastError = listed.error().text;
        return std::nullopt;
    }
    return listed.value();
}

bool ftp::adresar_z_ftp()
{
    if (!enterSource())
        return false;
    const auto listed = listSource();
    if (!listed || listed->empty()) {
        platform::messages().box(u"Nepodařilo se načíst adresář "_s + xx_ZDROJOVY_ADRESAR
                                     + u" z FTP serveru, nebo je adresář prázdný. Data nebudou "
                                       u"stažena!"_s,
                                 16,
                                 Title);
        return false;
    }
    fmftp window;
    window.setModal(false);
    window.show();
    int errors = 0;
    QElapsedTimer all;
    all.start();
    // The loop runs over a list taken before the first transfer, so deleting fetched files on the
    // server does not disturb it.
    for (const platform::FtpEntry &entry : *listed) {
        QElapsedTimer one;
        one.start();
        window.zapis(true, u"Stahování souboru "_s + entry.name + u" ..."_s, u"stahovani.gif"_s);
        if (soubor_z_ftp(entry.name)) {
            window.zapis(false,
                         u"Soubor "_s + entry.name + u" byl stažen z FTP serveru ..."_s,
                         u"ano.bmp"_s);
        } else {
            ++errors;
            window.zapis(false,
                         u"Soubor "_s + entry.name + u" se nepodařilo z FTP serveru stáhnout ..."_s,
                         u"ne.gif"_s);
        }
        window.status()->zapis(2, seconds(double(one.elapsed()) / 1000));
    }
    finish(window, errors, double(all.elapsed()) / 1000, false);
    // Disconnects before the modal wait, so the connection is not held while the user reads the
    // log.
    zavri_ftp();
    window.hide();
    window.setModal(true);
    window.exec();
    // True means that the download was carried out; files that failed are told only by the
    // window's lines and its summary.
    return true;
}

bool ftp::zmena_ftp_adresare(const QString &xx_ADRESAR)
{
    return m_client && !failed(m_client->changeDir(xx_ADRESAR), lastError);
}

bool ftp::dir_ftp()
{
    if (!enterSource())
        return false;
    const auto listed = listSource();
    // A failed listing leaves xx_dir as it was, while a folder with no match empties it.
    if (!listed)
        return false;
    xx_dir = *listed;
    return true;
}

} // namespace vx
