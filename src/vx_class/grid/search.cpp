/*
 * Finds a record by a typed value. A search asks for the value through the dialog or the test
 * script, then either hands the cursor to the caller's own seek or walks it record by record until
 * one matches. The shared instance takes its options from the service object before it searches
 * and writes the field, value and outcome back afterwards, so each new path through the code has
 * to keep that order: pull, search, push. A walk that finds nothing returns the cursor to the
 * record it stood on.
 */
#include "search.h"

#include "fmhledej.h"

#include <platform/cursor.h>
#include <platform/cursormodel.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/decimal.h>
#include <platform/messages.h>
#include <vx_class/core/accentfolding.h>
#include <vx_class/core/vxproc.h>

using namespace Qt::StringLiterals;

namespace vx {

Search &Search::shared()
{
    static Search search;
    // This flag links the instance to VxProc. Other instances keep it off, so their options and
    // last value stay private to them.
    search.m_service = true;
    return search;
}

// Options are copied on every call, but the remembered value is replaced only when the service
// names a different field. While both hold the same field name, this object's own value stands.
// Without a service object nothing changes.
void Search::pullService()
{
    VxProc *service = m_service ? VxProc::instance() : nullptr;
    if (!service)
        return;
    dlePocatku = service->hledej_dle_pocatku;
    bezDiakritiky = service->hledani_bez_diakritiky;
    vypniHlaseni = service->Vypni_hlaseni_hledani;
    messageboxHledani = service->Messagebox_Hledani;
    if (service->hlpole != m_hlpole) {
        m_hlpole = service->hlpole;
        m_hlhodnota = service->hlhodnota.toString();
    }
}

// Writes into the service object and not into this one, which is why it can be const. Call it
// after m_hlpole, m_hlhodnota or m_nasel has changed, or the service keeps the old values.
void Search::pushService() const
{
    VxProc *service = m_service ? VxProc::instance() : nullptr;
    if (!service)
        return;
    service->hlpole = m_hlpole;
    service->hlhodnota = m_hlhodnota;
    service->hledani_nasel = m_nasel;
}

// The value of a field as the search box shows it.
static QString shownValue(const platform::Record &record, int index)
{
    // Text and memo fields are taken as stored, other types as the grid formats them. The default
    // branch of matches() compares against this same text, so an offered value of such a type
    // finds its own record.
    const char type = record.field(index).type;
    if (type == 'C' || type == 'M')
        return record.text(index);
    return platform::CursorModel::format(record.field(index), record, index);
}

// Two types are at work here. The caller's type decides whether the text rules apply; for anything
// but 'C' the field's real type in the cursor chooses the comparison.
bool Search::matches(const platform::Cursor &cursor,
                     int field,
                     char type,
                     const QString &value) const
{
    const platform::Record &row = cursor.row();
    if (type == 'C') {
        const QString wanted = value.trimmed();
        QString stored = row.text(field);
        QString needle = wanted;
        // Both sides go through the same folding table. Folding one side alone would make accented
        // letters differ from their plain forms.
        if (bezDiakritiky) {
            stored = AccentFolding::fold(stored, AccentFolding::Table::Search);
            needle = AccentFolding::fold(needle, AccentFolding::Table::Search);
        }
        // Upper case of Czech letters by Unicode rules, never byte by byte.
        stored = stored.toUpper();
        needle = needle.toUpper();
        if (dlePocatku)
            return stored.startsWith(needle);
        // With "nov" typed, a stored "Jan Novák" is compared as "JAN NOVÁK" and matches here, but
        // not under dlePocatku. An empty needle is contained in every text, so an empty value
        // stops at the first record tried.
        return stored.contains(needle);
    }
    // Other types: the typed value read as a value of the field's own type, compared as data.
    const platform::FieldDef &def = row.field(field);
    const QString typed = value.trimmed();
    switch (def.type) {
    case 'N':
    case 'Y': {
        // Decimals are compared as whole units at the field's scale, which avoids floating point:
        // 12.5 in a field with two decimals is 1250 units. Empty input counts as zero, and text
        // that cannot be parsed matches nothing.
        const int scale = def.type == 'Y' ? 4 : def.dec;
        const auto parsed = platform::Decimal::parse(typed.isEmpty() ? u"0"_s : typed, scale);
        return parsed && parsed->units() == row.raw(field).toLongLong();
    }
    case 'I': {
        // Unlike the decimal types, empty input is not zero here: the conversion fails and no
        // record matches.
        bool ok = false;
        const qlonglong parsed = typed.toLongLong(&ok);
        return ok && parsed == row.raw(field).toLongLong();
    }
    case 'D': {
        const auto parsed = platform::Date::parse(typed);
        return parsed && *parsed == row.date(field);
    }
    case 'L':
        // ANO and .T. in either letter case, or 1, mean true. Other input means false and so
        // matches the records where the field is not set.
        return (typed.toUpper() == u"ANO"_s || typed.toUpper() == u".T."_s || typed == u"1"_s)
               == row.logical(field);
    default:
        return shownValue(row, field).trimmed() == typed;
    }
}

// Skips the dialog, and so does not store the value as the last one typed; the outcome is still
// set and pushed by walk().
bool Search::find(
    platform::Cursor &cursor, char type, const QString &field, const QString &value, Action action)
{
    return walk(cursor, type, field, value, action, false);
}

bool Search::walk(platform::Cursor &cursor,
                  char type,
                  const QString &field,
                  const QString &value,
                  Action action,
                  bool original)
{
    // Needed here as well as in run(), because find() enters directly. It has to come before the
    // options are saved below, or the restore would bring back outdated ones.
    pullService();
    // The older search knows only the default text rule and always answers in the wait window.
    const bool prefix = dlePocatku;
    const bool folding = bezDiakritiky;
    if (original) {
        dlePocatku = false;
        bezDiakritiky = false;
    }
    // The destructor puts the options back on every way out of the function, so the older search
    // cannot leave them switched off for the next one.
    struct Restore
    {
        Search &search;
        bool prefix;
        bool folding;
        ~Restore()
        {
            search.dlePocatku = prefix;
            search.bezDiakritiky = folding;
        }
    } restore{*this, prefix, folding};
    const bool nasel = m_nasel;
    // A name such as "zak.nazev" is cut to "nazev", since the cursor is asked for the bare field
    // name.
    const int index = cursor.fieldIndex(field.contains(u'.') ? field.section(u'.', 1) : field);
    // Kept for the return after a failed search; zero is treated as no record to go back to.
    const std::int64_t remembered = cursor.recno();
    m_nasel = true;
    bool on = false;
    const bool forward = action != Action::Backwards;
    switch (action) {
    case Action::FromTop:
        on = cursor.first();
        break;
    case Action::Next:
        on = cursor.eof() ? false : cursor.next();
        break;
    case Action::Backwards:
        // From the end position the last record itself is tried first. From a record the walk
        // starts one before it, so the current match is not found again.
        if (cursor.eof())
            on = cursor.last();
        else
            on = cursor.bof() ? false : cursor.prev() && !cursor.bof();
        break;
    case Action::Close:
        return false;
    }
    bool found = false;
    // A field the cursor lacks skips the walk and ends as a failed search.
    if (index >= 0) {
        while (on) {
            if (matches(cursor, index, type, value)) {
                found = true;
                break;
            }
            if (forward) {
                on = cursor.next();
            } else {
                // Stepping back can report success and still land on the beginning mark, which is
                // no record to compare, hence the second test.
                on = cursor.prev() && !cursor.bof();
            }
        }
    }
    platform::messages().clearWait();
    if (original)
        m_nasel = nasel; // neither set nor cleared
    if (found) {
        pushService();
        return true;
    }
    if (remembered != 0)
        cursor.goTo(remembered);
    if (original) {
        platform::messages().wait(u"Nenašel jsem"_s);
        pushService();
        return false;
    }
    if (!vypniHlaseni) {
        if (messageboxHledani)
            platform::messages().box(
                u"Nenašel jsem."_s, platform::Box::Warning, u"Upozornění ..."_s);
        else
            platform::messages().wait(u"Nenašel jsem"_s);
    }
    m_nasel = false;
    pushService();
    return false;
}

// The table hl_alias names when it is open in the caller's session, else the caller's own.
static platform::Cursor &searched(platform::Cursor &cursor, const QString &alias)
{
    platform::Cursor *named = alias.trimmed().isEmpty() ? nullptr : cursor.session().cursor(alias);
    return named ? *named : cursor;
}

void Search::hledej(platform::Cursor &cursor,
                    char type,
                    const QString &field,
                    const QString &caption,
                    const QString &picture,
                    const QString &format,
                    QWidget *parent,
                    Seek seek,
                    const QString &alias)
{
    run(cursor, type, field, caption, picture, format, parent, std::move(seek), alias, false);
}

void Search::hledejPuvodni(platform::Cursor &cursor,
                           char type,
                           const QString &field,
                           const QString &caption,
                           const QString &picture,
                           const QString &format,
                           QWidget *parent,
                           Seek seek,
                           const QString &alias)
{
    run(cursor, type, field, caption, picture, format, parent, std::move(seek), alias, true);
}

// Common body of both public searches, which differ just in the last flag. It works out the
// offered value and the mask, gets the answer, remembers it, and then seeks or walks.
void Search::run(platform::Cursor &caller,
                 char type,
                 const QString &field,
                 const QString &caption,
                 const QString &picture,
                 const QString &format,
                 QWidget *parent,
                 Seek seek,
                 const QString &alias,
                 bool original)
{
    platform::Cursor &cursor = searched(caller, alias);
    pullService();
    const QString name = field.contains(u'.') ? field.section(u'.', 1) : field;
    const int index = cursor.fieldIndex(name);
    // The field's real type is preferred; the caller's type stands in when the cursor has no such
    // field.
    const char fieldType = index >= 0 ? (*cursor.fields())[std::size_t(index)].type : type;

    QString offered;
    // Name and type must both agree before the last value is offered again. Otherwise the value of
    // the current record is offered, or nothing at the end of the cursor.
    if (field == m_hlpole && fieldType == m_hltyp)
        offered = m_hlhodnota;
    else if (index >= 0 && !cursor.eof())
        offered = shownValue(cursor.row(), index);

    QString mask = picture;
    if (type == 'C') {
        if (mask.trimmed().isEmpty())
            mask = QString(12, u'!');
        if (mask.size() > 15)
            mask = mask.left(15);
        // The dialog takes at most 15 mask characters for text, so an offered value is cut to
        // match when the picture is blank or longer than that. With a picture of 15 or fewer it
        // stays whole.
        if (picture.trimmed().isEmpty() || picture.size() > 15)
            offered = offered.left(15).trimmed();
    } else if (mask.trimmed().isEmpty()) {
        mask.clear();
    }

    Action action = Action::Close;
    QString typed;
    if (m_script) {
        std::tie(action, typed) = m_script(offered);
    } else {
        FmHledej dialog(caption, offered, mask, bool(seek), parent, format);
        dialog.exec();
        action = dialog.action();
        typed = dialog.value();
    }
    // The name is kept with its alias prefix, because the next call compares it with the argument
    // as passed.
    m_hlpole = field;
    m_hlhodnota = typed;
    m_hltyp = fieldType;
    pushService();
    if (action == Action::Close)
        return;
    if (seek) {
        if (!original)
            m_nasel = true;
        // A key the index lacks leaves the cursor on the next key, as the walk would find it.
        seek(cursor, typed, platform::SeekMode::Near);
        platform::messages().clearWait();
        pushService();
        return;
    }
    // The caller's type goes on, not the field's, so the caller keeps the choice between text
    // rules and typed equality.
    walk(cursor, type, field, typed, action, original);
}

} // namespace vx
