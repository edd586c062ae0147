// RecordClipboard: cut, copy and paste of one record through a clipboard table.
#include "recordclipboard.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/core/vxproc.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace vx {

// Carries one record from the current table to another through a one-row table in a container of
// its own. copy() hands the mode to store() or paste(); both take the current cursor of the
// service object's session but open the clipboard in a separate local session. store() builds the
// clipboard from the source's field list and paste() matches fields by name, so the two tables
// need not share a structure. A Paste needs an earlier Cut or Copy.
static constexpr const char *TableName = "tmpKOPIE";

RecordClipboard::RecordClipboard(VxProc &vx)
    : m_vx(vx)
{}

QString RecordClipboard::folder() const
{
    return QDir(m_vx.globals().workFolder).filePath(u"PRAC"_s);
}

// Compares names without regard to case, so TMPKOPIE.SQLITE is found as well, and returns the path
// as spelled on disk. A missing file or folder gives an empty text: store() then has nothing to
// remove, and paste() stops.
static QString clipboardFile(const QString &folder)
{
    const QString wanted = QString::fromLatin1(TableName) + u".sqlite"_s;
    for (const QString &entry : QDir(folder).entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    }
    return {};
}

static platform::Result<std::unique_ptr<platform::DataSession>> openFolder(const QString &folder)
{
    platform::SessionOptions options;
    options.createContainer = true;
    return platform::DataSession::open(folder, options);
}

bool RecordClipboard::copy(int mode, const QString &key1, const QString &key2)
{
    switch (mode) {
    case Cut:
    case Copy:
        return store(mode == Cut);
    case Paste:
        return paste(key1, key2);
    default:
        platform::messages().waitKey(u"Nebyl zadán mód pro metodu VX.COPY(). "_s);
        return false;
    }
}

bool RecordClipboard::store(bool cut)
{
    platform::DataSession *session = m_vx.sessions().current();
    platform::Cursor *source = session ? session->current() : nullptr;
    if (!source || source->eof())
        return false;
    const QString folder = this->folder();
    if (!QDir().mkpath(folder))
        return false;
    auto clipboard = openFolder(folder);
    if (!clipboard)
        return false;
    platform::DataSession &board = *clipboard.value();
    // The table is made afresh because its fields follow the present source, not the previous one.
    // Once the file is removed, a failure further down leaves the earlier record gone.
    if (const QString old = clipboardFile(folder); !old.isEmpty() && !QFile::remove(old))
        return false;
    platform::TableDef def;
    def.name = QString::fromLatin1(TableName);
    def.fields = *source->fields();
    def.freeTable = true;
    if (!board.createTable(def))
        return false;
    auto opened = board.use(def.name, def.name, platform::OpenMode::Shared);
    if (!opened)
        return false;
    platform::Cursor &target = *opened.value();
    platform::Record copied = target.blank();
    const platform::Record &row = source->row();
    for (int i = 0; i < copied.count(); ++i) {
        // A field that the source row does not have keeps its value from blank().
        const int from = row.indexOf(copied.field(i).name);
        if (from >= 0)
            copied.setRaw(i, row.raw(from));
    }
    if (!target.insert(copied))
        return false;
    // The copy is inserted and closed before Cut touches the source, so a failure up to here
    // deletes nothing. When the delete itself fails the result is false, although the clipboard
    // already holds the copy.
    board.close(def.name);
    if (cut) {
        if (!source->removeCurrent())
            return false;
        platform::messages().wait(u"Záznam byl zkopírován do klipboardu a vymazán ze seznamu."_s);
    } else {
        platform::messages().wait(u"Záznam byl zkopírován do klipboardu."_s);
    }
    return true;
}

bool RecordClipboard::paste(const QString &key1, const QString &key2)
{
    platform::DataSession *session = m_vx.sessions().current();
    platform::Cursor *target = session ? session->current() : nullptr;
    const QString folder = this->folder();
    // The file is looked for before openFolder(), because that asks for a missing container to be
    // created.
    if (!target || target->eof() || clipboardFile(folder).isEmpty())
        return false;
    auto clipboard = openFolder(folder);
    if (!clipboard)
        return false;
    auto opened = clipboard.value()->use(QString::fromLatin1(TableName),
                                         QString::fromLatin1(TableName),
                                         platform::OpenMode::ReadOnly);
    if (!opened || !opened.value()->first())
        return false;
    const platform::Record &saved = opened.value()->row();
    platform::Record row = target->row();
    // A blank key is ruled out first and so protects no field.
    const auto isKey = [&](const QString &name) {
        return (!key1.trimmed().isEmpty() && name.compare(key1.trimmed(), Qt::CaseInsensitive) == 0)
               || (!key2.trimmed().isEmpty()
                   && name.compare(key2.trimmed(), Qt::CaseInsensitive) == 0);
    };
    // A table without a definition has only the two keys protected; with hasId, the id is the
    // field at index 0.
    const platform::TableDef *def = platform::findTable(target->table());
    for (int i = 0; i < row.count(); ++i) {
        const QString &name = row.field(i).name;
        // The table's own id is never overwritten: that would give two rows one id.
        if (isKey(name) || (def && def->hasId && i == 0))
            continue;
        const int from = saved.indexOf(name);
        if (from < 0)
            continue;
        const QVariant &value = saved.raw(from);
        // Only text is told from other kinds: text does not go into a number field nor a number
        // into a text field, but two non-text kinds pass.
        const bool textual = row.raw(i).typeId() == QMetaType::QString;
        if (textual != (value.typeId() == QMetaType::QString))
            continue; // a field of the same name but another kind keeps its value
        row.setRaw(i, value);
    }
    // Kept from before the write to return to the same row afterwards. Unlocking and repositioning
    // come before the result is checked, so a failed update does not leave the row locked.
    const std::int64_t rowid = row.rowid();
    if (!target->lockCurrent())
        return false;
    const auto written = target->update(row);
    target->unlock();
    target->goTo(rowid);
    if (!written)
        return false;
    platform::messages().wait(u"Data z klipboardu byla vložena do aktivního záznamu."_s);
    return true;
}

} // namespace vx
