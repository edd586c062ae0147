// ShellGlobals: the values start-up creates beside the service object's globals.
#pragma once

#include <QString>

namespace shell {

/// One object per process, reached through shellGlobals(); start-up sets it.
struct ShellGlobals
{
    QString ccfzal = QStringLiteral("ZAL\\");    // backup folder as the paths dialog edits it
    QString ckod_imask = QStringLiteral("9999"); // input mask of item codes
    QString dotaz1 = QStringLiteral(" ");        // "A" when the basic menu form starts the program
    int volba = 1;                               // the paths dialog: 1 save, 2 do not
};

ShellGlobals &shellGlobals();

/// The program's version text.
QString exe_verze();

} // namespace shell
