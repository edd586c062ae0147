// ImportDos: replaces the database by the catalogs and balances of the old DOS version.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class DataSession;
}

namespace model {

/// The import after its guards (question, password, folder): reads and checks every old table
/// first, then, holding the data folder, runs the data reset and every stage in one unit of
/// work. Any failure rolls all of it back and says which table and record, so the old data
/// stay as they were.
class ImportDos
{
public:
    /// What a review window shows after a stage: its title, the rows (a query over the
    /// session) and what did not fit or was left out.
    struct Review
    {
        QString title;
        QString sql;
        QStringList problems;
    };
    using ReviewFn = std::function<void(const Review &)>;

    ImportDos(platform::DataSession &session, QString msgcap, ReviewFn review);

    /// The subfolder `name` of `folder` in any letter case; empty when missing.
    static QString subfolder(const QString &folder, const QString &name);
    /// True when `folder` holds the subfolders CIS and DBFS.
    static bool hasOldFolders(const QString &folder);

    /// The import from `folder`; true when it is done. Every failure has been told.
    bool run(const QString &folder);

private:
    struct OldData;
    bool read(const QString &folder, OldData &old);
    bool write(const OldData &old);
    platform::DataSession &m_session;
    QString m_msgcap;
    ReviewFn m_review;
};

} // namespace model
