/*
 * Saves four path variables to a small text file and loads them back. The values live in two
 * global structures, vx::globals() and shellGlobals(), and nothing is kept here. Writing takes
 * them from current(); reading passes the bytes through parse() and hands each pair to set(),
 * which stores the four known names and turns down the rest. A new variable therefore has to be
 * added to both current() and set().
 */
#include "icestycfg.h"

#include "shellglobals.h"

#include <platform/savefile.h>
#include <vx_class/globals.h>

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace shell {

QMap<QString, QString> IcestyCfg::current()
{
    const vx::Globals &g = vx::globals();
    return {{u"ccfcis"_s, g.ccfcis},
            {u"ccfuzi"_s, g.ccfuzi},
            {u"ccfzal"_s, shellGlobals().ccfzal},
            {u"ccfhlp"_s, g.ccfhlp}};
}

platform::Result<void> IcestyCfg::write(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return platform::makeError(platform::ErrorCode::Storage, path);
    QByteArray text = "# TAVRO-win: cesty k souborum programu\n";
    const auto values = current();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text += (it.key() + u'=' + it.value() + u'\n').toUtf8();
    file.write(text);
    if (!platform::commitSaveFile(file))
        return platform::makeError(platform::ErrorCode::Storage, path);
    return {};
}

QMap<QString, QString> IcestyCfg::parse(const QByteArray &text)
{
    QMap<QString, QString> values;
    for (const QByteArray &raw : text.split('\n')) {
        QString line = QString::fromUtf8(raw);
        // A Windows line end leaves this character behind; as a control character it would get the
        // whole line skipped below.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Covers both a line without "=" (-1) and one with nothing before it (0).
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed().toLower();
        // Only the first "=" divides, and spaces are kept: "ccfhlp=C:\a=b" gives "C:\a=b".
        const QString value = line.mid(eq + 1);
        bool control = false;
        for (const QChar c : value)
            control = control || c.category() == QChar::Other_Control;
        // A name that comes twice keeps its last accepted value.
        if (!control)
            values.insert(name, value);
    }
    return values;
}

bool IcestyCfg::set(const QString &name, const QString &value)
{
    vx::Globals &g = vx::globals();
    const QString key = name.toLower();
    if (key == u"ccfcis"_s)
        g.ccfcis = value;
    else if (key == u"ccfuzi"_s)
        g.ccfuzi = value;
    else if (key == u"ccfzal"_s)
        shellGlobals().ccfzal = value;
    else if (key == u"ccfhlp"_s)
        g.ccfhlp = value;
    else
        return false;
    return true;
}

platform::Result<void> IcestyCfg::read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return platform::makeError(platform::ErrorCode::NotFound, path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::makeError(platform::ErrorCode::Storage, path);
    // At most 65536 bytes are taken, however large the file is.
    const auto values = parse(file.read(64 * 1024));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        set(it.key(), it.value());
    return {};
}

} // namespace shell
