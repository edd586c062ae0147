// CodeCheck: who else holds a code of the price list or the directory, and the refusal that
// names them.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {
class DataSession;
}

namespace catalogs {

class CodeCheck
{
public:
    /// The trimmed names (`nameField`) of the stored rows of `table` other than `ownId` whose
    /// `kod` is `code`, retired ones included, in Czech order of the name.
    static QStringList holders(platform::DataSession &session,
                               const QString &table,
                               const QString &nameField,
                               const QVariant &code,
                               qint64 ownId);
    /// Whether a stored row of `table` other than `ownId` holds `code`.
    static bool
    taken(platform::DataSession &session, const QString &table, const QVariant &code, qint64 ownId);
    /// The duplicate check of an editor's save: true when nobody else holds the code;
    /// otherwise tells "Kód '<shown>' je již použit u položek:" with the names and gives false.
    static bool kontrola(platform::DataSession &session,
                         const QString &table,
                         const QString &nameField,
                         const QVariant &code,
                         const QString &shown,
                         qint64 ownId);
};

} // namespace catalogs
