// ReportLibrary: finds layout files by name in an ordered list of folders, whatever the
// case of the name on disk. A layout NAME is the file NAME.layout.
#pragma once

#include "reportlayout.h"
#include "result.h"

#include <QString>
#include <QStringList>

namespace platform {

class ReportLibrary
{
public:
    static constexpr const char *Suffix = ".layout";

    explicit ReportLibrary(QStringList folders = {})
        : m_folders(std::move(folders))
    {}

    const QStringList &folders() const { return m_folders; }
    /// The path of the layout `name` in the first folder that holds it, or empty. The name
    /// must be a plain file name (letters of any alphabet, digits, "_", "-"); a folder before it ("\" or "/")
    /// is dropped, anything else finds nothing.
    QString find(const QString &name) const;
    bool exists(const QString &name) const { return !find(name).isEmpty(); }
    /// Finds and parses the layout `name`.
    Result<ReportLayout> load(const QString &name) const;
    /// The name without a folder and blanks ("C:\\x\\rprij " gives "rprij").
    static QString baseName(const QString &name);

private:
    QStringList m_folders;
};

} // namespace platform
