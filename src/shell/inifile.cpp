/*
 * Reads and writes one key of an INI file, going back to the disk on every call, so nothing is
 * cached in between. An existing file goes through readLines, which splits it into lines and
 * remembers its line ends and encoding; sectionOf and keyOf then tell headers from entries.
 * Writing changes or adds a single entry in that list, joins it with the remembered line ends and
 * replaces the file.
 */
#include "inifile.h"

#include <platform/savefile.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

struct Lines
{
    QStringList lines;
    bool crlf = true;   // new files take the line ends such files have always had
    bool latin = false; // not UTF-8 (an old code page): kept byte for byte
};

// Nothing means the file could not be opened; an empty file gives an empty list, since the one
// empty piece split() returns is dropped below.
std::optional<Lines> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    Lines result;
    // One "\r\n" anywhere is enough to make the whole file CRLF when it is written again.
    result.crlf = bytes.isEmpty() || bytes.contains("\r\n");
    QString text = QString::fromUtf8(bytes);
    // Bytes that do not survive the trip through UTF-8 are not UTF-8. Latin-1 maps each byte to
    // one character, so such lines go back out unchanged.
    if (text.toUtf8() != bytes) {
        result.latin = true;
        text = QString::fromLatin1(bytes);
    }
    text.replace(u"\r\n"_s, u"\n"_s);
    result.lines = text.split(u'\n');
    // The text after the final line end is an empty piece, not a line; setValue adds that line end
    // again.
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

// The section name of a "[name]" line, or nothing.
std::optional<QString> sectionOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

// The key of a "key=value" line (not a comment), or nothing.
std::optional<QString> keyOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u';'))
        return std::nullopt;
    const qsizetype eq = trimmed.indexOf(u'=');
    // Neither a line without "=" nor one that starts with it has a key.
    if (eq <= 0)
        return std::nullopt;
    return trimmed.left(eq).trimmed();
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const auto read = readLines(m_path);
    if (!read)
        return std::nullopt;
    bool inSection = false;
    // A section that occurs twice is searched each time, and the first match wins. An entry
    // setValue adds to the first occurrence is therefore the one found here.
    for (const QString &line : read->lines) {
        if (const auto name = sectionOf(line)) {
            inSection = same(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = keyOf(line); name && same(*name, key)) {
            const QString trimmed = line.trimmed();
            return trimmed.mid(trimmed.indexOf(u'=') + 1).trimmed();
        }
    }
    return std::nullopt;
}

platform::Result<void>
IniFile::setValue(const QString &section, const QString &key, const QString &value) const
{
    const auto hasBreak
        = [](const QString &text) { return text.contains(u'\n') || text.contains(u'\r'); };
    // The entry must stay one line and be found again: a "]" in the section or a "=" in the key
    // would be read back as a different name.
    if (hasBreak(section) || hasBreak(key) || hasBreak(value) || section.trimmed().isEmpty()
        || key.trimmed().isEmpty() || section.contains(u']') || key.contains(u'='))
        return platform::makeError(platform::ErrorCode::Invalid,
                                   u"Neplatný oddíl nebo klíč souboru %1."_s.arg(m_path));

    Lines file;
    if (QFileInfo::exists(m_path)) {
        auto read = readLines(m_path);
        if (!read)
            return platform::makeError(platform::ErrorCode::Storage,
                                       u"Soubor %1 nelze přečíst."_s.arg(m_path));
        file = std::move(*read);
    }
    const QString entry = key + u'=' + value;
    qsizetype sectionAt = -1;
    qsizetype lastOfSection = -1; // the last non-blank line of the section
    qsizetype keyAt = -1;
    for (qsizetype i = 0; i < file.lines.size() && keyAt < 0; ++i) {
        const QString &line = file.lines[i];
        if (const auto name = sectionOf(line)) {
            if (sectionAt >= 0)
                break; // past the section (a repeated section is not looked into)
            if (same(*name, section)) {
                sectionAt = i;
                lastOfSection = i;
            }
            continue;
        }
        if (sectionAt < 0)
            continue;
        if (!line.trimmed().isEmpty())
            lastOfSection = i;
        if (const auto name = keyOf(line); name && same(*name, key))
            keyAt = i;
    }
    if (keyAt >= 0) {
        file.lines[keyAt] = entry;
    } else if (sectionAt >= 0) {
        file.lines.insert(lastOfSection + 1, entry);
    } else {
        if (!file.lines.isEmpty() && !file.lines.last().trimmed().isEmpty())
            file.lines << QString();
        file.lines << u'[' + section + u']' << entry;
    }

    const QString end = file.crlf ? u"\r\n"_s : u"\n"_s;
    const QString text = file.lines.join(end) + end;
    const QByteArray bytes = file.latin ? text.toLatin1() : text.toUtf8();
    // QSaveFile collects the bytes in a temporary file, so a failed write leaves the old file as
    // it was.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()
        || !platform::commitSaveFile(out))
        return platform::makeError(platform::ErrorCode::Storage,
                                   u"Soubor %1 nelze zapsat: %2"_s.arg(
                                       QFileInfo(m_path).absoluteFilePath(), out.errorString()));
    return {};
}

} // namespace shell
