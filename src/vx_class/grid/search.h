// Find by value: the search dialog and the record-by-record walk over a cursor.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace platform {
class Cursor;
enum class SeekMode;
} // namespace platform

namespace vx {

/// The state of the search lives as long as the service object and is shared by every screen:
/// the value typed for a field is offered again wherever a field of that name and type is
/// searched. The typed value is compared as data: nothing of it is ever evaluated.
class Search
{
public:
    enum class Action { Close, FromTop, Next, Backwards };
    /// A caller's indexed positioning that replaces the walk: it positions `cursor` (the
    /// searched one) for the typed `value` with `mode`; the search always passes
    /// SeekMode::Near, so a value that no key holds leaves the cursor on the next key.
    using Seek = std::function<void(
        platform::Cursor &cursor, const QString &value, platform::SeekMode mode)>;

    /// The process-wide search of the service object: while a service object exists its
    /// options, hlpole, hlhodnota and hledani_nasel are the ones this search reads and sets.
    static Search &shared();

    /// Options (all off at start); an option stays until it is set back.
    bool dlePocatku = false;        // text matches the beginning, not any part
    bool bezDiakritiky = false;     // folded by AccentFolding::Table::Search on both sides
    bool vypniHlaseni = false;      // a failed search says nothing
    bool messageboxHledani = false; // a failed search shows a box, not the wait window

    /// Outcome of the last search that ran.
    bool nasel() const { return m_nasel; }
    const QString &hlpole() const { return m_hlpole; }
    const QString &hlhodnota() const { return m_hlhodnota; }

    /// Shows the dialog for `field` of `cursor` ("C" text rules, any other type equality),
    /// then walks the cursor in its order and filter from the chosen start and leaves it on
    /// the first match; a failed search puts the cursor back and says "Nenašel jsem". With
    /// `seek` the walk is replaced by it and the search counts as found. `alias`, when it
    /// names an alias open in the cursor's session, is the table searched instead of
    /// `cursor`. Closing the dialog changes nothing.
    void hledej(platform::Cursor &cursor,
                char type,
                const QString &field,
                const QString &caption,
                const QString &picture,
                const QString &format,
                QWidget *parent = nullptr,
                Seek seek = {},
                const QString &alias = {});

    /// The older search: as hledej, with only the default text rule (no prefix mode, no
    /// folding); a failed search always says "Nenašel jsem" in the wait window, and nasel()
    /// is neither set nor cleared.
    void hledejPuvodni(platform::Cursor &cursor,
                       char type,
                       const QString &field,
                       const QString &caption,
                       const QString &picture,
                       const QString &format,
                       QWidget *parent = nullptr,
                       Seek seek = {},
                       const QString &alias = {});

    /// The walk alone, for a value and an action chosen already.
    bool find(platform::Cursor &cursor,
              char type,
              const QString &field,
              const QString &value,
              Action action);

    /// Chooses the dialog's answer in tests: given, the dialog is not shown and the function
    /// gets the offered value and returns the action and the typed value.
    using Script = std::function<std::pair<Action, QString>(const QString &offered)>;
    void setScript(Script script) { m_script = std::move(script); }

private:
    void run(platform::Cursor &caller,
             char type,
             const QString &field,
             const QString &caption,
             const QString &picture,
             const QString &format,
             QWidget *parent,
             Seek seek,
             const QString &alias,
             bool original);
    bool walk(platform::Cursor &cursor,
              char type,
              const QString &field,
              const QString &value,
              Action action,
              bool original);
    void pullService();
    void pushService() const;
    bool matches(const platform::Cursor &cursor, int field, char type, const QString &value) const;

    QString m_hlpole = QStringLiteral("XX_XX");
    QString m_hlhodnota;
    char m_hltyp = 0;
    bool m_nasel = false;
    Script m_script;
    bool m_service = false;
};

} // namespace vx
