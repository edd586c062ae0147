// ImportPassword: the password of the import from the old version, set by an administrator.
#pragma once

#include <platform/result.h>

#include <QString>

namespace shell {

/// Kept only as a salted slow hash (platform::SlowHash) in the file `dosimport.key` of the
/// working folder: outside the data folder, so that neither the data reset nor a restore
/// changes it. The clear password is never stored, logged or shown.
class ImportPassword
{
public:
    static QString path();
    /// True when a password has been set.
    static bool isSet();
    /// True when `typed` is the password exactly (compared in constant time).
    static bool matches(const QString &typed);
    /// Sets `password` (not empty), replacing the file in one step.
    static platform::Result<void> set(const QString &password);
};

} // namespace shell
