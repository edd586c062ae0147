/*
 * Keeps the shared start-up values in a function-local static, built on the first call.
 */
#include "shellglobals.h"

namespace shell {

ShellGlobals &shellGlobals()
{
    static ShellGlobals values;
    return values;
}

QString exe_verze()
{
    return QStringLiteral("0.1.34 (v)");
}

} // namespace shell
