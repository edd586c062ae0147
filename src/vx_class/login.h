// Login: the gate before the program: who works and on which date.
#pragma once

#include "servicecontext.h"

#include <QDate>
#include <QString>

class QWidget;

namespace vx {

class Parametrs;

/// What a successful login fixes (uz_cislo, uz_jmeno, uz_datum); uz_heslo stays blank.
struct LoginResult
{
    bool loggedIn = false;
    int number = 0; // the number of the row whose password passed the check
    QString name;   // the name as it stood in the name box
    QDate date;     // the working date chosen in the dialog
};

class Login
{
public:
    /// Opens the users table (alias UZIVATEL at context.usersPath, left open), repairs a users
    /// table of an older structure, turns every clear password left in the table into its hash,
    /// pre-fills the dialog from login.cfg in context.workFolder, shows the login dialog and, on
    /// success, writes login.cfg anew (number, name and date; never a password) and, when the
    /// user's memo `memoField` is not empty and `parameters` is given, loads it into
    /// `parameters` (only its array: nothing else can be set from a memo). False when the
    /// table did not open (after the notice), the dialog was ended or the attempts ran out.
    static LoginResult run(const ServiceContext &context,
                           const QString &memoField = QStringLiteral("p_tavro"),
                           Parametrs *parameters = nullptr,
                           QWidget *parent = nullptr);

    /// The notice of the service object: an information box titled `caption`, "#" breaking
    /// the line.
    static void notice(const QString &text, const QString &caption);
};

} // namespace vx
