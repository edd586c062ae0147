// RecordClipboard: cut, copy and paste of one record through a clipboard table.
#pragma once

#include <QString>

namespace vx {

class VxProc;

/// The clipboard is the table tmpKOPIE in PRAC/tmpKOPIE.sqlite under the working folder (PRAC
/// is created when missing); it keeps its one record between calls and program runs, and every
/// user of the same working folder shares it. Works on the current table of the service
/// object's session, which stays current.
class RecordClipboard
{
public:
    enum Mode { Cut = 1, Copy = 2, Paste = 3 };

    explicit RecordClipboard(VxProc &vx);

    /// Cut or Copy: the current record goes into the clipboard, created anew with its table's
    /// fields; Cut then deletes the record. Paste: every field of the current record that the
    /// clipboard has under the same name is overwritten with the clipboard's value, except the
    /// fields named `key1` and `key2` (any case) and the table's own id; nothing happens when
    /// the clipboard does not exist. Any other mode: a notice. False when nothing was done.
    bool copy(int mode, const QString &key1 = {}, const QString &key2 = {});

    /// The folder of the clipboard file.
    QString folder() const;

private:
    bool store(bool cut);
    bool paste(const QString &key1, const QString &key2);

    VxProc &m_vx;
};

} // namespace vx
