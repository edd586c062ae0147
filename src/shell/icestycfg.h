// IcestyCfg: the paths file icesty.cfg of the working folder.
#pragma once

#include <platform/result.h>

#include <QMap>
#include <QString>

namespace shell {

/// A UTF-8 text file of lines `name=value` (value to the end of the line), one per `ccf`
/// variable, after a comment line. Reading sets exactly the known variables it names
/// (ccfcis, ccfuzi, ccfzal, ccfhlp) and nothing else: an unknown name, a name not starting
/// with "ccf", a line without "=" or a value with control characters is skipped.
class IcestyCfg
{
public:
    static constexpr const char *FileName = "icesty.cfg";

    /// The current values of the known ccf variables, by name.
    static QMap<QString, QString> current();
    /// Writes the file (through a temporary file and a rename).
    static platform::Result<void> write(const QString &path);
    /// Reads the file and sets the variables it names; NotFound when there is none.
    static platform::Result<void> read(const QString &path);
    /// Parses the text into names and values (known or not); what read() builds on.
    static QMap<QString, QString> parse(const QByteArray &text);
    /// Sets one known variable; false, nothing changed, for any other name.
    static bool set(const QString &name, const QString &value);
};

} // namespace shell
