// The program's globals that start-up sets and the services read.
#pragma once

#include <platform/date.h>

#include <QString>

#include <optional>

namespace vx {

/// The values start-up sets before the login and the login fills in. Names as the program
/// has always called them. One object per process, reached through globals().
struct Globals
{
    QString msgcap = QStringLiteral("TAVRO-win");       // title of the program's message boxes
    QString ccfcis = QStringLiteral("DATA/");           // data folder ("\" or "/" accepted)
    QString ccfuzi = QStringLiteral("DATA/UZIVATEL");   // users table: ccfcis + "UZIVATEL"
    QString cAppUziv = QStringLiteral("DATA/UZIVATEL"); // the same, under its other name
    QString ccfhlp = QStringLiteral("HELP/TAVRO9.CHM"); // help file; its folder gets the log copy
    int uz_cislo = 0;                                   // logged user's number, 0 before login
    QString uz_jmeno = QString(10, u' ');               // logged user's name
    platform::Date uz_datum = platform::Date::today();  // the date chosen at login
    QString uz_heslo = QString(10, u' ');               // stays blank: no password is kept
    platform::Date ddatum = platform::Date::today();    // working date
    QString vx_verze;                                   // the program's version text
    QString cappicon;                                   // icon file of service forms (empty)
    int shared_datasession = 0;         // session a modal dialog joins; 0 while none is set
    std::optional<bool> nast_eml_chyby; // both set: the error dialog offers an e-mail link
    std::optional<QString> nast_eml_prg;
    std::optional<QString> nast_eml_program;  // the program's name in an error report by mail
    std::optional<int> txjazyk;               // language of vxwait: 1 German, 2 English, else Czech
    QString workFolder = QStringLiteral("."); // working folder: log, cfg files

    /// The data folder as a path: ccfcis with "/" separators, relative to workFolder.
    QString dataFolder() const;
    /// A stored path ("\" or "/") with the system's separators, as it is typed or shown in a box.
    static QString nativeForm(const QString &stored);
    /// A stored path ("\" or "/", relative to workFolder) as a path: absolute, "/" separators.
    QString absolutePath(const QString &stored) const;
    /// The same as the user is shown it: with the system's separators, in its own letter case.
    QString shownPath(const QString &stored) const;
    /// Sets ccfcis and the two users-table paths that follow it.
    void setDataFolder(const QString &folder);
};

/// The process's globals (created on first use with the start-up values above).
Globals &globals();

} // namespace vx
