// The record editor: buffered rows of its tables, written only when the user confirms, with the
// save, cancel and close questions and the handling of another user's change.
#pragma once

#include "frmparent.h"

#include <platform/record.h>

#include <vector>

class QLineEdit;

namespace platform {
class Cursor;
}

namespace vx {

class Buttons;
class CmdButton;

/// A screen on it: in usefiles() opens its tables; in init() positions the edited cursor on
/// its record, calls cursor->edit() (or append()), sets novaPolozka for a record the list has
/// just created (negative id), fills aliases, binds its controls and calls refreshControls().
/// It places buttons1() in its layout. Saving, discarding and closing all go through
/// ulozeniDat(); the screen never saves the cursor itself.
class FrmEditChild : public FrmParent
{
    Q_OBJECT

public:
    enum Kind { SaveKind = 1, CancelKind = 2, CloseKind = 3 };
    struct EditedAlias
    {
        QString alias;
        bool stamp = true; // datakt and uzivakt are set on saving
    };

    explicit FrmEditChild(FormManager &manager, QWidget *parent = nullptr);

    /// Asks at most one question, then writes, stamps or discards every alias in order; the
    /// outcome is in ukoncitForm() and byloUlozeno(). Kind 2 answered Yes releases the window.
    void ulozeniDat(int kind);

    bool releaseForm() override;

    std::vector<EditedAlias> &aliases() { return m_aliases; }
    bool novaPolozka() const { return m_novaPolozka; }
    void setNovaPolozka(bool value) { m_novaPolozka = value; }
    bool ukoncitForm() const { return m_ukoncitForm; }
    bool byloUlozeno() const { return m_byloUlozeno; }

    Buttons *buttons1() const { return m_buttons; }
    CmdButton *saveButton() const;
    CmdButton *cancelButton() const { return m_cancel; }

    /// Binds `edit` to `field` of `alias`: what the user types goes into the edit buffer
    /// (numbers and dates in Czech form; a text that does not read as a value is not taken),
    /// and refreshControls() shows the buffer.
    void bindText(QLineEdit *edit, const QString &alias, const QString &field);
    void refreshControls() override;
    /// For a user whose right only allows reading: the bound controls become read-only and
    /// the save button is disabled (cancel and close still work).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    /// The screen's check of its values before they are written (a duplicate code): false
    /// has told the user why, and nothing is written. Run by the save button before its
    /// question and by the closing question's Yes, so that no way round it stores the row.
    virtual bool checkBeforeSave() { return true; }

public slots:
    /// The save button: checkBeforeSave(), ulozeniDat(1), then release when it may close.
    virtual void saveChanges();
    /// The cancel button: ulozeniDat(2), then release when it may close.
    void cancelChanges();

protected:
    bool queryUnload() override;
    /// Removes the record that the calling list created for this editor after its changes were
    /// discarded; the base removes the current row of the first alias.
    virtual void deleteNewRecord();

private:
    struct Binding
    {
        QLineEdit *edit;
        QString alias;
        QString field;
    };
    enum class WriteOutcome { Written, Discarded, KeptOpen };

    bool isChanged(platform::Cursor &cursor) const;
    void stamp(platform::Record &record) const;
    void discardAll();
    WriteOutcome write(platform::Cursor &cursor, const EditedAlias &row);
    WriteOutcome resolveConflict(platform::Cursor &cursor,
                                 const platform::Record &mine,
                                 const platform::Record &original);
    WriteOutcome resolveDuplicate(platform::Cursor &cursor,
                                  const EditedAlias &row,
                                  const platform::Record &mine,
                                  bool appending);
    std::int64_t
    keyHolder(platform::Cursor &cursor, const platform::Record &mine, std::int64_t own);
    bool askOverwrite(const QString &lead, const platform::Record &stored);
    platform::Result<void> writeInto(platform::Cursor &cursor,
                                     std::int64_t rowid,
                                     const platform::Record &values,
                                     const platform::Record *original,
                                     bool stampIt);
    void keepEdits(platform::Cursor &cursor,
                   std::int64_t rowid,
                   const platform::Record &mine,
                   const platform::Record &original);
    void reportNotSaved(const QString &detail);
    void writeBinding(const Binding &binding);

    std::vector<EditedAlias> m_aliases;
    std::vector<Binding> m_bindings;
    bool m_novaPolozka = false;
    bool m_ukoncitForm = false;
    bool m_byloUlozeno = false;
    bool m_readOnly = false;
    Buttons *m_buttons;
    CmdButton *m_cancel;
};

} // namespace vx
