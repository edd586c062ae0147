/*
 * Runs an edit window over buffered cursor rows: typed text goes into a cursor's edit buffer, and
 * the save button, the cancel button or the closing of the window decides whether that buffer is
 * written or dropped. All three ways meet in ulozeniDat(), which asks once, walks the aliases and
 * hands rows to write(). A write refused because of another user's row goes on to
 * resolveConflict() or resolveDuplicate(), which store through writeInto() or put the typed values
 * back with keepEdits(). The outcome travels back in m_ukoncitForm, which the callers read to
 * decide whether the window may go.
 */
#include "frmeditchild.h"

#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/cursormodel.h>
#include <platform/date.h>
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/tabledef.h>
#include <platform/transaction.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/tables/userstable.h>

#include <QLineEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

const QString SaveTitle = u"Uložení dat"_s;
const QString ConflictTitle = u"Konflikt při ukládání"_s;
constexpr int QuestionYesNo = platform::Box::YesNo + platform::Box::Warning;             // 52
constexpr int QuestionYesNoCancel = platform::Box::YesNoCancel + platform::Box::Warning; // 51

bool isNumeric(const platform::FieldDef &field)
{
    return field.type == 'N' || field.type == 'I';
}

} // namespace

FrmEditChild::FrmEditChild(FormManager &manager, QWidget *parent)
    : FrmParent(manager, parent)
    , m_buttons(new Buttons(u"Buttons1"_s, this))
{
    setWindowTitle(u"Aktualizace položky"_s);
    saveButton()->setIcon(CmdButton::picture(u"document-save"_s, QStyle::SP_DialogSaveButton));
    saveButton()->setToolTip(u"Uložit změny"_s);
    m_cancel = new CmdButton(u"Cmdbutton2"_s,
                             u"dialog-cancel"_s,
                             QStyle::SP_DialogCancelButton,
                             u"Zrušit změny"_s,
                             m_buttons);
    m_buttons->addButton(m_cancel);
    // releaseForm() parks the focus on this bar so that the control being edited loses it.
    m_buttons->setFocusPolicy(Qt::StrongFocus);
    // saveChanges() is virtual, and a connection to a member function pointer still reaches the
    // override of a derived screen.
    connect(saveButton(), &QPushButton::clicked, this, &FrmEditChild::saveChanges);
    connect(m_cancel, &QPushButton::clicked, this, &FrmEditChild::cancelChanges);
}

CmdButton *FrmEditChild::saveButton() const
{
    return m_buttons->saveButton();
}

// The check runs before the question, so a refused value leaves rows, flags and window as they
// were.
void FrmEditChild::saveChanges()
{
    if (!checkBeforeSave())
        return;
    ulozeniDat(SaveKind);
    if (m_ukoncitForm)
        release();
}

// A confirmed cancel is released inside ulozeniDat() already. Unchanged rows get no question
// there: the loop ends their edit, m_ukoncitForm becomes true and the release happens here. A
// second release() returns at once, so the two ways cannot clash.
void FrmEditChild::cancelChanges()
{
    ulozeniDat(CancelKind);
    if (m_ukoncitForm)
        release();
}

// An appended row counts as changed even when nothing was typed. An existing row is compared by
// value with its original, so text typed and then typed back raises no question.
bool FrmEditChild::isChanged(platform::Cursor &cursor) const
{
    if (!cursor.isEditing())
        return false;
    return cursor.isAppending() || !cursor.buffer().sameValues(cursor.original());
}

// Both columns are looked up by name and checked for type, so a table that lacks one of them still
// gets the other.
void FrmEditChild::stamp(platform::Record &record) const
{
    const int when = record.indexOf(u"datakt"_s);
    if (when >= 0 && record.field(when).type == 'T')
        record.setDateTime(when, platform::DateTime::now());
    const int who = record.indexOf(u"uzivakt"_s);
    if (who >= 0 && isNumeric(record.field(who)))
        record.setInteger(who, manager().userNumber());
}

void FrmEditChild::discardAll()
{
    for (const EditedAlias &row : m_aliases)
        if (platform::Cursor *cursor = session().cursor(row.alias); cursor && cursor->isEditing())
            cursor->cancel();
}

// One answer governs all aliases. With three aliases of which the second and third are changed,
// the first goes to write() without a question and only has its edit ended, the second asks, and
// the third reuses the answer. The loop order is the order of writing, so a row that others depend
// on belongs earlier in the list.
void FrmEditChild::ulozeniDat(int kind)
{
    int answer = 0;
    bool asked = false;
    for (const EditedAlias &row : m_aliases) {
        platform::Cursor *cursor = session().cursor(row.alias);
        if (!cursor)
            continue;
        session().select(row.alias);
        if (isChanged(*cursor)) {
            if (!asked) {
                asked = true;
                switch (kind) {
                case SaveKind:
                    answer = platform::messages().box(
                        u"Skutečně chcete uložit provedené změny ?"_s, QuestionYesNo, SaveTitle);
                    break;
                case CancelKind:
                    answer = platform::messages().box(
                        u"Uzavírám formulář. Chcete zrušit změny?"_s, QuestionYesNo, SaveTitle);
                    break;
                default:
                    answer = platform::messages().box(
                        u"Došlo ke změně dat. Přejete si uložit změny ?"_s,
                        QuestionYesNoCancel,
                        SaveTitle);
                    break;
                }
                // saveChanges() has run this check before calling here, so only the closing path
                // runs it now, after Yes and before the first changed row is stamped or written.
                if (kind == CloseKind && answer == platform::Answer::Yes && !checkBeforeSave()) {
                    m_ukoncitForm = false;
                    return;
                }
            }
            // Yes to the cancel question means discard, so the kind has to be tested together with
            // the answer.
            const bool saving = kind != CancelKind && answer == platform::Answer::Yes;
            if (saving) {
                // Set ahead of the write; the outcomes that store nothing, Discarded and KeptOpen,
                // set it back to false.
                m_byloUlozeno = true;
                if (row.stamp)
                    stamp(cursor->buffer());
            } else if (kind == CloseKind && answer == platform::Answer::No) {
                // Every alias is discarded, not only this one: the window closes.
                discardAll();
                // Cancelling the edit does not take back a row that was created before the editor
                // opened, so that row is removed in a step of its own.
                if (m_novaPolozka)
                    deleteNewRecord();
                m_ukoncitForm = true;
                return;
            } else if (kind == CancelKind && answer == platform::Answer::Yes) {
                discardAll();
                if (m_novaPolozka)
                    deleteNewRecord();
                // release() can close the session's cursors, so the method returns here without
                // touching another alias.
                release();
                return;
            } else {
                return; // the record stays edited, the window open
            }
        }
        // Unchanged rows come here too, so that their edit mode ends. Discarded counts as settled
        // and the walk goes on; only KeptOpen stops it, and rows written earlier in the walk are
        // not taken back.
        if (write(*cursor, row) == WriteOutcome::KeptOpen) {
            m_ukoncitForm = false;
            return;
        }
    }
    // An empty alias list also arrives here, so a window without edited rows may close without a
    // question.
    m_ukoncitForm = true;
}

// Tries to settle one row: without an edit or a change it is finished at once, otherwise it is
// saved, and a refusal is sorted by its error code. Only KeptOpen means that the user still has
// unsaved values in the window.
FrmEditChild::WriteOutcome FrmEditChild::write(platform::Cursor &cursor, const EditedAlias &row)
{
    auto noteSaved = [] {
        platform::messages().wait(u"Změny uloženy..."_s);
        platform::messages().clearWait();
    };
    if (!cursor.isEditing()) {
        noteSaved();
        return WriteOutcome::Written;
    }
    if (!isChanged(cursor)) {
        cursor.cancel();
        noteSaved();
        return WriteOutcome::Written;
    }
    // Copies, taken before save(), because the resolve methods cancel the edit and then need these
    // values to merge or to restore.
    const platform::Record mine = cursor.buffer();
    const platform::Record original = cursor.original();
    const bool appending = cursor.isAppending();
    auto saved = cursor.save();
    if (saved.ok()) {
        noteSaved();
        return WriteOutcome::Written;
    }
    switch (saved.error().code) {
    case platform::ErrorCode::Conflict:
        // An appended row has no earlier stored version to merge with, so it takes the plain
        // second try below.
        if (appending)
            break;
        return resolveConflict(cursor, mine, original);
    case platform::ErrorCode::Duplicate:
        return resolveDuplicate(cursor, row, mine, appending);
    default:
        break;
    }
    // Any other refusal (a lock not got in time, storage): one more try; when that fails too
    // the user is told and keeps the edits instead of losing them behind a closed window.
    auto again = cursor.save();
    if (again.ok()) {
        noteSaved();
        return WriteOutcome::Written;
    }
    reportNotSaved(again.error().text);
    return WriteOutcome::KeptOpen;
}

// `lead` must contain %1, which takes the name of the user who stamped the row. An unknown user
// gives an empty name and an empty time stamp an empty time; the question is asked all the same.
// True means write over the stored row.
bool FrmEditChild::askOverwrite(const QString &lead, const platform::Record &stored)
{
    const int who = stored.indexOf(u"uzivakt"_s);
    if (who < 0 || !isNumeric(stored.field(who)))
        return true; // without the stamp there is nobody to ask about: the user's values win
    const QString name = UsersTable::userName(session(), stored.integer(who)).value_or(QString());
    const platform::DateTime when = stored.dateTime(u"datakt"_s);
    const QString time
        = when.isEmpty() ? QString() : when.qdatetime().time().toString(u"HH:mm:ss"_s);
    const QString text = lead.arg(name) + u"\rTato aktualizace byla provedena: "_s + time
                         + u"\r\rUložit přesto Vaše změny ?\r"_s;
    return platform::messages().box(text, QuestionYesNo, ConflictTitle) == platform::Answer::Yes;
}

// `original` chooses the way of merging. Say a field pair was (1, 2), this user made it (5, 2) and
// the stored row is now (1, 9): with `original` only the first differs, so (5, 9) is written.
// Without it, values (5, empty) over a holder (1, 9) also give (5, 9), because an empty value
// never clears a stored one. Fields are paired by index, so all records must share one column
// layout.
platform::Result<void> FrmEditChild::writeInto(platform::Cursor &cursor,
                                               std::int64_t rowid,
                                               const platform::Record &values,
                                               const platform::Record *original,
                                               bool stampIt)
{
    // One unit of work: nobody can write the row between reading it and writing it.
    platform::Transaction tx(session());
    if (!tx.isActive())
        return tx.commit();
    // The row is looked up again inside the transaction, since it may have been deleted while the
    // question was on the screen.
    if (!cursor.goTo(rowid))
        return platform::makeError(platform::ErrorCode::NotFound,
                                   u"Záznam mezitím smazal jiný uživatel."_s);
    cursor.edit();
    platform::Record &buffer = cursor.buffer();
    for (int i = 0; i < values.count(); ++i) {
        const QVariant &value = values.raw(i);
        if (original) {
            // After a conflict: only what this user changed, never the other user's fields.
            if (value != original->raw(i))
                buffer.setRaw(i, value);
        } else if (value != platform::Record::emptyValue(values.field(i))
                   && value != buffer.raw(i)) {
            // After a duplicate key: the user's non-empty values go into the key's holder.
            buffer.setRaw(i, value);
        }
    }
    // Stamped after the merge, so that the time and user of this write replace whatever the loop
    // copied.
    if (stampIt)
        stamp(buffer);
    // A failed save leaves the cursor out of edit mode, which lets the caller rebuild the edit
    // with keepEdits().
    if (auto saved = cursor.save(); !saved) {
        cursor.cancel();
        return saved;
    }
    return tx.commit();
}

// Rebuilds the user's edit after a failed store, so that the window still shows what was typed.
// With a positive `rowid` only the changed fields are laid over the row as it is stored now; 0
// goes straight to a new row.
void FrmEditChild::keepEdits(platform::Cursor &cursor,
                             std::int64_t rowid,
                             const platform::Record &mine,
                             const platform::Record &original)
{
    if (cursor.isEditing())
        cursor.cancel();
    if (rowid > 0 && cursor.goTo(rowid)) {
        cursor.edit();
        for (int i = 0; i < mine.count(); ++i)
            if (mine.raw(i) != original.raw(i))
                cursor.buffer().setRaw(i, mine.raw(i));
    } else {
        // The row is gone (or was never stored): the edits wait in a new row, which gets an
        // id of its own if it is saved; ids of deleted rows are never used again.
        cursor.append();
        for (int i = 0; i < mine.count(); ++i)
            cursor.buffer().setRaw(i, mine.raw(i));
        if (const int id = mine.indexOf(u"id"_s); id >= 0)
            cursor.buffer().setRaw(id, platform::Record::emptyValue(mine.field(id)));
    }
    // The edit buffer is a new one by now, so the controls are filled from it last.
    refreshControls();
}

// Takes back the m_byloUlozeno that ulozeniDat() set before the attempt. Without a VxProc instance
// the log entry is skipped and the user is still told.
void FrmEditChild::reportNotSaved(const QString &detail)
{
    m_byloUlozeno = false;
    QString text = u"Změny se nepodařilo uložit. Zkuste to za chvíli."_s;
    if (!detail.isEmpty())
        text += u"\r"_s + detail;
    // The failure goes to the log too, so that it can be traced after the user has moved on.
    if (VxProc *service = VxProc::instance())
        service->chyba(0, text, objectName(), false);
    platform::messages().box(text, platform::Box::Stop, SaveTitle);
}

// Starts with the cursor still in edit after the refused save. The edit is cancelled and the row
// read anew before the question, so that the name and time shown come from the other user's
// version. Yes merges this user's changes into it; a failure after that restores the edits and
// keeps the window open.
FrmEditChild::WriteOutcome FrmEditChild::resolveConflict(platform::Cursor &cursor,
                                                         const platform::Record &mine,
                                                         const platform::Record &original)
{
    const std::int64_t rowid = original.rowid();
    cursor.cancel();
    if (!cursor.goTo(rowid)) {
        // Row id 0 sends keepEdits() to its new-row branch, as the old row can no longer be
        // reached.
        keepEdits(cursor, 0, mine, original);
        reportNotSaved(u"Záznam mezitím smazal jiný uživatel."_s);
        return WriteOutcome::KeptOpen;
    }
    const platform::Record stored = cursor.row();
    if (!askOverwrite(u"Data byla mezitím změněna uživatelem: %1"_s, stored)) {
        // The stored row wins. The edit is already cancelled, so nothing is left to undo and
        // ulozeniDat() carries on with the next alias.
        m_byloUlozeno = false;
        return WriteOutcome::Discarded;
    }
    const bool hasStamp = stored.indexOf(u"uzivakt"_s) >= 0;
    if (auto written = writeInto(cursor, rowid, mine, &original, hasStamp); !written) {
        keepEdits(cursor, rowid, mine, original);
        reportNotSaved(written.error().text);
        return WriteOutcome::KeptOpen;
    }
    platform::messages().wait(u"Změny uloženy..."_s);
    platform::messages().clearWait();
    return WriteOutcome::Written;
}

// Tries `id` first, then the unique tags in the order of the table definition, and returns 0 when
// no other row matches. On success the cursor stays on the row found, which resolveDuplicate()
// relies on. `own` keeps a record from being reported as its own rival.
std::int64_t
FrmEditChild::keyHolder(platform::Cursor &cursor, const platform::Record &mine, std::int64_t own)
{
    // The row that holds the key the write collided with: looked up by that unique key,
    // never by whatever the current order happens to be.
    std::vector<QStringList> keys;
    if (mine.indexOf(u"id"_s) >= 0)
        keys.push_back({u"id"_s});
    if (const platform::TableDef *def = platform::findTable(cursor.table())) {
        for (const platform::TagDef &tag : def->tags)
            if (tag.unique && !tag.columns.isEmpty())
                keys.push_back(tag.columns);
    }
    for (const QStringList &columns : keys) {
        QStringList terms;
        QVariantList values;
        bool known = true;
        // Builds one condition per key: columns a and b give "a = ? AND b = ?" with their two
        // values in the same order. A key with a column that `mine` lacks is skipped as a whole,
        // since part of a key could match the wrong row.
        for (const QString &column : columns) {
            const int at = mine.indexOf(column);
            if (at < 0) {
                known = false;
                break;
            }
            terms << mine.field(at).name + u" = ?"_s;
            values << mine.raw(at);
        }
        if (!known)
            continue;
        auto found = cursor.locate(terms.join(u" AND "_s), values);
        if (found.ok() && *found && cursor.recno() != own)
            return cursor.recno();
    }
    return 0;
}

FrmEditChild::WriteOutcome FrmEditChild::resolveDuplicate(platform::Cursor &cursor,
                                                          const EditedAlias &row,
                                                          const platform::Record &mine,
                                                          bool appending)
{
    const platform::Record original = cursor.original();
    // 0 for an appended row does two jobs: keyHolder() then excludes no row, and keepEdits() puts
    // the values into a new one.
    const std::int64_t own = appending ? 0 : original.rowid();
    cursor.cancel();
    if (!appending) {
        // An existing record given a key another record holds: that other record is a
        // different one, never a place for these values.
        keepEdits(cursor, own, mine, original);
        reportNotSaved(u"Záznam se stejným klíčem již existuje."_s);
        return WriteOutcome::KeptOpen;
    }
    const std::int64_t holder = keyHolder(cursor, mine, own);
    if (holder == 0) {
        keepEdits(cursor, own, mine, original);
        reportNotSaved(u"Záznam se stejným klíčem nebyl nalezen."_s);
        return WriteOutcome::KeptOpen;
    }
    // keyHolder() has left the cursor on the holder, so this reads the other user's record.
    const platform::Record stored = cursor.row();
    if (!askOverwrite(u"Uživatel: %1 vložil tuto položku před Vámi."_s, stored)) {
        m_byloUlozeno = false;
        return WriteOutcome::Discarded;
    }
    const bool stampIt = row.stamp && stored.indexOf(u"uzivakt"_s) >= 0;
    // The null `original` selects the merge of non-empty values, because an appended row has no
    // earlier values to compare with.
    if (auto written = writeInto(cursor, holder, mine, nullptr, stampIt); !written) {
        keepEdits(cursor, own, mine, original);
        reportNotSaved(written.error().text);
        return WriteOutcome::KeptOpen;
    }
    platform::messages().wait(u"Změny uloženy..."_s);
    platform::messages().clearWait();
    return WriteOutcome::Written;
}

// Removes whatever row the first alias stands on, so the edit must be discarded first and the
// cursor must not have moved. A missing cursor or one at its end is passed over, and a failed
// removal does not hold up the closing.
void FrmEditChild::deleteNewRecord()
{
    if (m_aliases.empty())
        return;
    if (platform::Cursor *cursor = session().cursor(m_aliases.front().alias);
        cursor && !cursor->eof())
        (void)cursor->removeCurrent();
}

// The order matters: input that is not acceptable stops the closing first, then the focus moves,
// and only then are the buffers compared and the question asked. Otherwise the last value might be
// missed.
bool FrmEditChild::releaseForm()
{
    if (isReleased())
        return true;
    if (!validateActiveControl())
        return false;
    // The control being edited hands its value over as the focus leaves it.
    m_buttons->setFocus(Qt::OtherFocusReason);
    ulozeniDat(CloseKind);
    if (isReleased())
        return true;
    if (!m_ukoncitForm)
        return false;
    return FrmParent::releaseForm();
}

// closeEvent() of the base calls this and does the unregistering itself, so the answer is only
// returned and release() is not called.
bool FrmEditChild::queryUnload()
{
    ulozeniDat(CloseKind);
    return m_ukoncitForm;
}

void FrmEditChild::setReadOnly(bool readOnly)
{
    // Kept as well as applied, so that bindText() gives the same state to controls bound later.
    m_readOnly = readOnly;
    for (const Binding &binding : m_bindings)
        binding.edit->setReadOnly(readOnly);
    saveButton()->setEnabled(!readOnly);
}

void FrmEditChild::bindText(QLineEdit *edit, const QString &alias, const QString &field)
{
    m_bindings.push_back({edit, alias, field});
    edit->setReadOnly(m_readOnly);
    // The lambda holds its own copy, because a reference into m_bindings would dangle once the
    // vector grows.
    const Binding binding = m_bindings.back();
    // textEdited fires for the user's typing but not for setText(), so refreshControls() does not
    // write back into the buffer.
    connect(edit, &QLineEdit::textEdited, this, [this, binding] { writeBinding(binding); });
}

void FrmEditChild::writeBinding(const Binding &binding)
{
    platform::Cursor *cursor = session().cursor(binding.alias);
    if (!cursor || !cursor->isEditing())
        return;
    platform::Record &buffer = cursor->buffer();
    const int at = buffer.indexOf(binding.field);
    if (at < 0)
        return;
    const platform::FieldDef &field = buffer.field(at);
    const QString text = binding.edit->text();
    switch (field.type) {
    case 'C':
    case 'M':
        buffer.setText(at, text);
        break;
    case 'I': {
        bool ok = false;
        // Empty text means 0. `ok` stays false in that case, which is why emptiness is tested
        // again below.
        const qlonglong value = text.trimmed().isEmpty() ? 0 : text.trimmed().toLongLong(&ok);
        if (ok || text.trimmed().isEmpty())
            buffer.setInteger(at, value);
        break;
    }
    case 'N':
        if (auto value
            = platform::Decimal::parse(text.trimmed().isEmpty() ? u"0"_s : text, field.dec))
            buffer.setDecimal(at, *value);
        break;
    case 'Y':
        if (auto value = platform::Currency::parse(text.trimmed().isEmpty() ? u"0"_s : text))
            buffer.setCurrency(at, *value);
        break;
    case 'D':
        if (auto value = platform::Date::parse(text))
            buffer.setDate(at, *value);
        break;
    case 'L':
        // Only ANO, in either case and with spaces around it, gives true; anything else, a
        // half-typed AN included, stores false.
        buffer.setLogical(at, text.trimmed().toUpper() == u"ANO"_s);
        break;
    default:
        break;
    }
}

// Shows the edit buffer while the cursor is editing and the stored row otherwise, so it can be
// called in both states. Bindings without a cursor or column keep their text.
void FrmEditChild::refreshControls()
{
    for (const Binding &binding : m_bindings) {
        platform::Cursor *cursor = session().cursor(binding.alias);
        if (!cursor)
            continue;
        const platform::Record &record = cursor->isEditing() ? cursor->buffer() : cursor->row();
        const int at = record.indexOf(binding.field);
        if (at < 0)
            continue;
        const QString text = record.field(at).type == 'C' || record.field(at).type == 'M'
                                 ? record.text(at)
                                 : platform::CursorModel::format(record.field(at), record, at);
        // setText() moves the caret to the end and clears the undo history, so a control that
        // already shows the right text is left alone.
        if (binding.edit->text() != text)
            binding.edit->setText(text);
    }
}

} // namespace vx
