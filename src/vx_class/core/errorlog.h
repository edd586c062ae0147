// The text log of errors and events, "chyby.!!!" in the working folder.
#pragma once

#include <QDateTime>
#include <QString>

namespace vx {

/// Formats and appends entries of the log. The file is UTF-8; every entry begins with CR LF
/// (so the file begins with an empty line) and is written with one append of the whole entry,
/// the file being opened and closed for each, so it is complete after every entry.
class ErrorLog
{
public:
    static constexpr const char *FileName = "chyby.!!!";

    explicit ErrorLog(QString folder);

    const QString &folder() const { return m_folder; }
    /// The log file's path (an existing file whose name differs only in case is used).
    QString path() const;

    /// "dd.mm.yyyy-hh:mm:ss" padded with blanks to 20 characters.
    static QString stamp(const QDateTime &moment);
    /// Error or event line: stamp, "Chyba:", the code right-aligned in 5, " - ", the text,
    /// " PROGRAM: " and the program.
    static QString errorLine(const QDateTime &moment,
                             std::int64_t code,
                             const QString &text,
                             const QString &program);
    /// Outcome line after the error dialog: stamp and "POKRAČOVÁNÍ V PROGRAMU" or
    /// "PROGRAM UKONČEN".
    static QString outcomeLine(const QDateTime &moment, bool continued);

    /// Appends CR LF and `entry` (which may hold further CR LF entries). Returns false when the
    /// file cannot be written; it never reports anything itself, so logging cannot recurse.
    bool append(const QString &entry) const;

private:
    QString m_folder;
};

} // namespace vx
