// Login: the gate before the program: who works and on which date.
#pragma once

#include <QString>

class QWidget;

namespace vx {

class Parametrs;
class VxProc;

class Login
{
public:
    /// The login of the service object. Opens the users table (alias UZIVATEL at cAppUziv,
    /// left open), repairs a users table of an older structure, turns every clear password
    /// left in the table into its hash, pre-fills the dialog from login.cfg of the working
    /// folder and shows the login dialog. On success sets uz_cislo (the number of the row whose
    /// password passed), uz_jmeno (the name box) and uz_datum (the dialog's date) in the
    /// globals, keeps uz_heslo blank, writes login.cfg anew (never a password) and, when the
    /// user's memo `memoField` is not empty and `parameters` is given, loads it into
    /// `parameters` (only its array: a memo sets nothing else). False when the table did not
    /// open (after the notice), the dialog was ended or the attempts ran out; the globals then
    /// hold uz_cislo 0.
    static bool run(VxProc &vx,
                    const QString &memoField = QStringLiteral("p_tavro"),
                    Parametrs *parameters = nullptr,
                    QWidget *parent = nullptr);
};

} // namespace vx
