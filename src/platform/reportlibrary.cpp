/*
 * Turns a layout name as typed into a file in an ordered list of folders, and parses that file.
 * Loading goes through the search, which first reduces the name and checks it. An empty path is
 * the search's only sign of failure, and loading turns it into a NotFound error.
 */
#include "reportlibrary.h"

#include "reportlayoutparser.h"

#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace platform {

QString ReportLibrary::baseName(const QString &name)
{
    QString base = name.trimmed();
    const qsizetype cut = std::max(base.lastIndexOf(u'\\'), base.lastIndexOf(u'/'));
    if (cut >= 0)
        base = base.mid(cut + 1);
    return base.trimmed();
}

QString ReportLibrary::find(const QString &name) const
{
    const QString base = baseName(name);
    // Only plain names: a layout name never reaches outside its folders.
    static const QRegularExpression plain(u"^[\\p{L}\\p{N}_\\-]{1,64}$"_s);
    if (!plain.match(base).hasMatch())
        return {};
    const QString wanted = base + QLatin1String(Suffix);
    for (const QString &folder : m_folders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        // An exact name wins without listing the folder; the scan after it catches other
        // spellings. Both run before the next folder, so RPRIJ.LAYOUT in the first folder beats
        // rprij.layout in the second.
        if (dir.exists(wanted))
            return dir.filePath(wanted);
        const QStringList entries = dir.entryList(QDir::Files);
        for (const QString &entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
        }
    }
    return {};
}

Result<ReportLayout> ReportLibrary::load(const QString &name) const
{
    const QString path = find(name);
    if (path.isEmpty())
        return makeError(ErrorCode::NotFound,
                         u"Tisková sestava %1 nebyla nalezena."_s.arg(baseName(name)));
    return ReportLayoutParser::load(path);
}

} // namespace platform
