// Filtry: the saved filters of the table FILTRY: who sees and changes them, their condition
// lines and the checks a filter must pass before it is stored.
#pragma once

#include <platform/result.h>

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Cursor;
class DataSession;
struct TableDef;
} // namespace platform

namespace vx {

/// One condition of a saved filter.
struct FiltrPodminka
{
    QString spojka;   // "AND", "OR" or "" (the first condition)
    QString zavorka1; // "(" or ""
    QString pole;     // "TABLE.field"
    int relace = 1;   // 1..7
    QString hodnota1;
    QString hodnota2;
    QString zavorka2; // ")" or ""
    friend bool operator==(const FiltrPodminka &, const FiltrPodminka &) = default;
};

/// A saved filter's row as the screens list it.
struct SavedFilter
{
    std::int64_t id = 0;
    std::int64_t vlastnik = 0;
    QString tabulka;
    QString typ; // "S" private, "V" public
    QString nazev;
    QString filtr;
};

class Filtry
{
public:
    /// FILTRY, a free table in the data folder: id, vlastnik N(5), tabulka C(30), typ C(1),
    /// nazev C(60), filtr M.
    static const platform::TableDef &table();

    /// The stored lines: seven TAB-separated fields (connective 3, "(" 1, path 20, the code,
    /// value 1 30, value 2 30, ")" 1), each line ending with a CR alone.
    static QString lines(const std::vector<FiltrPodminka> &conditions);
    /// The conditions of stored lines (lines of one character or none skipped); a code out of
    /// the range of the field's type (`typeOf` the path's type letter) is read as 1.
    static std::vector<FiltrPodminka>
    conditions(const QString &text, const std::function<char(const QString &)> &typeOf = {});
    /// The relation text of `code` for a field of type `type` ("JE ROVNO" ... "JE MEZI",
    /// "OBSAHUJE", "PRAVDA", "NEPRAVDA"); the type letter, "-" and the code otherwise.
    static QString relationText(char type, int code);
    /// The parentheses, one level deep: nullopt when they pair; else the Czech text of the
    /// first fault and the row it stands in.
    struct ParenthesisFault
    {
        QString text;
        int row = 0;
    };
    static std::optional<ParenthesisFault>
    checkParentheses(const std::vector<FiltrPodminka> &conditions);

    /// Public filters and the user's own private ones.
    static bool canSee(const SavedFilter &filter, std::int64_t user);
    /// Private: its owner only; public: its owner or an administrator.
    static bool canChange(const SavedFilter &filter, std::int64_t user, bool admin);
    /// Whether `user` is an administrator in the users table `users` (UZIVATEL).
    static bool isAdmin(platform::Cursor &users, std::int64_t user);

    explicit Filtry(platform::Cursor &filtry);
    /// The filters of `table` (compared trimmed, in capitals) that `user` sees, by id.
    std::vector<SavedFilter> visible(const QString &table, std::int64_t user) const;
    std::optional<SavedFilter> find(std::int64_t id) const;
    /// A new private filter "Nový filtr" of `user` for `table`; its id.
    platform::Result<std::int64_t> create(const QString &table, std::int64_t user);
    /// The user's private copy "Kopie:" + name with the same conditions, of a filter the user
    /// sees; its id.
    platform::Result<std::int64_t> copy(std::int64_t id, std::int64_t user);
    /// Removes a filter of `user`'s own; Invalid "Nemůžete mazat cizí filtry !" for another's.
    platform::Result<void> remove(std::int64_t id, std::int64_t user);
    /// Stores name, kind and conditions: refused (Invalid, nothing written) when the user may
    /// not change it or the parentheses do not pair.
    platform::Result<void> save(std::int64_t id,
                                std::int64_t user,
                                bool admin,
                                const QString &nazev,
                                const QString &typ,
                                const std::vector<FiltrPodminka> &conditions);

private:
    SavedFilter read() const;
    platform::Cursor &m_filtry;
};

} // namespace vx
