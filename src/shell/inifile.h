// IniFile: one value of a key in a section of a Windows-style INI file, read and written.
#pragma once

#include <platform/result.h>

#include <QString>

#include <optional>

namespace shell {

/// Sections and keys are compared without regard to case, as such files always were; a line
/// "key=value" holds the whole value after the first "=" (";" and "#" inside it are data).
/// Lines the reader does not understand are kept as they stand when a value is written, so a
/// damaged or foreign file loses nothing. Writing replaces the file in one step.
class IniFile
{
public:
    explicit IniFile(QString path)
        : m_path(std::move(path))
    {}

    const QString &path() const { return m_path; }

    /// The value of `key` in `section`, trimmed; nothing when the file, section or key is
    /// missing or the file cannot be read.
    std::optional<QString> value(const QString &section, const QString &key) const;
    /// Writes `value` under `key` in `section`, replacing an earlier value, adding the key or
    /// the section when missing and creating the file when needed. Invalid for a name or value
    /// holding a line break (or a section "]", a key "="); Storage when it cannot be written.
    platform::Result<void>
    setValue(const QString &section, const QString &key, const QString &value) const;

private:
    QString m_path;
};

} // namespace shell
