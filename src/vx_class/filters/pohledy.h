// Pohledy: the saved views of the table POHLEDY: who sees and changes them and their lines.
#pragma once

#include "filtry.h"

#include <platform/result.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class Cursor;
class DataSession;
struct TableDef;
} // namespace platform

namespace vx {

/// A saved view's row: the shown fields and the sort fields as "TABLE.field" lines.
struct SavedView
{
    std::int64_t id = 0;
    std::int64_t vlastnik = 0;
    QString tabulka;
    QString typ; // "S" private, "V" public
    QString nazev;
    QString vyber;
    QString tridit;
    QString suma;

    /// The owner and kind part, which the rules of saved filters judge.
    SavedFilter head() const { return {id, vlastnik, tabulka, typ, nazev, {}}; }
};

class Pohledy
{
public:
    /// POHLEDY, a free table in the data folder: id, vlastnik N(5), tabulka C(30), typ C(1),
    /// nazev C(60), vyber M, tridit M, suma M.
    static const platform::TableDef &table();
    /// Adds the definitions of FILTRY and POHLEDY to the schema, so that they open as defined,
    /// and creates in `session`'s data folder whichever of them is not there yet (empty).
    static void prepareTables(platform::DataSession &session);

    /// Lines of paths, each ended by a CR alone.
    static QString lines(const QStringList &paths);
    /// The trimmed lines longer than one character, in order.
    static QStringList paths(const QString &text);

    explicit Pohledy(platform::Cursor &pohledy);
    /// The views of `table` (trimmed, any case; every table when empty) that `user` sees, by id.
    std::vector<SavedView> visible(const QString &table, std::int64_t user) const;
    std::optional<SavedView> find(std::int64_t id) const;
    /// A new private view "Nový pohled" of `user` for `table` without fields; its id.
    platform::Result<std::int64_t> create(const QString &table, std::int64_t user);
    /// The user's private copy "Kopie:" + name with the fields, sort fields and suma of a view
    /// the user sees; its id.
    platform::Result<std::int64_t> copy(std::int64_t id, std::int64_t user);
    /// Removes a view of `user`'s own; Invalid "Nemůžete mazat cizí výběry !" for another's.
    platform::Result<void> remove(std::int64_t id, std::int64_t user);
    /// Stores name, kind, fields and sort fields: refused (Invalid, nothing written) when the
    /// user may not change the view, a sort field is not shown, or the kind is unknown.
    platform::Result<void> save(std::int64_t id,
                                std::int64_t user,
                                bool admin,
                                const QString &nazev,
                                const QString &typ,
                                const QStringList &vyber,
                                const QStringList &tridit);

private:
    SavedView read() const;
    platform::Result<std::int64_t> insert(const SavedView &view);
    platform::Cursor &m_pohledy;
};

} // namespace vx
