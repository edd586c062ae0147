// LoginConfig: login.cfg, who logged in last on this workstation (never a password).
#pragma once

#include <platform/result.h>

#include <QDate>
#include <QString>

namespace vx {

/// The values of the last successful login, kept in `login.cfg` of the working folder as UTF-8
/// lines "uz_cislo=3", "uz_jmeno=Novák", "uz_datum=2026-12-26". Reading restores these three
/// and nothing else: other lines (a crafted "uz_heslo=" or "uz_admin=" included) are ignored,
/// and a value that does not parse leaves its default. No password is ever written.
struct LoginConfig
{
    static constexpr const char *FileName = "login.cfg";
    static constexpr int MaxNumber = 99999; // jm_cislo is N(5)
    static constexpr int MaxNameLength = 30;

    int number = 0; // uz_cislo
    QString name;   // uz_jmeno
    QDate date;     // uz_datum

    /// Reads `login.cfg` in `folder` (found whatever its case); the defaults when it is missing
    /// or unreadable.
    static LoginConfig load(const QString &folder);
    /// Replaces `login.cfg` in `folder` atomically. Storage when it cannot be written.
    platform::Result<void> save(const QString &folder) const;
    static LoginConfig parse(const QString &text);
    QString text() const;
};

} // namespace vx
