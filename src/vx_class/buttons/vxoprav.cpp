/*
 * Edits the current record under a lock. oprav() locks the row, rereads it, gives a copy to the
 * form callback and writes the copy back only when the callback returns 1. Each path after a
 * successful lock unlocks the row and returns the focus to vxObject.
 */
#include "vxoprav.h"

#include "cmdbutton.h"
#include "vxnavig.h"

#include <platform/cursor.h>
#include <platform/messages.h>

#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxOprav::VxOprav(platform::DataSession *session, const QString &name, QWidget *parent)
    : QPushButton(CmdButton::picture(u"document-properties"_s, QStyle::SP_FileDialogContentsView),
                  u"Oprav"_s,
                  parent)
    , m_session(session)
{
    setObjectName(name);
    setToolTip(u"Umožní opravu položek záznamu."_s);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &VxOprav::oprav);
}

void VxOprav::oprav()
{
    platform::Cursor *cursor = VxNavig::table(m_session, vxAlias);
    if (!VxNavig::lockCurrent(cursor, u"Tabulka neobsahuje záznamy."_s)) {
        VxNavig::refocus(vxObject);
        return;
    }
    // The row as stored now, under the lock: edits start from what others last wrote.
    if (!cursor->refresh()) {
        // Unlocked before the message, so the lock is not held while the box waits for the user.
        cursor->unlock();
        platform::messages().box(
            u"Tabulka neobsahuje záznamy."_s, platform::Box::Information, u"TAVRO-win"_s);
        VxNavig::refocus(vxObject);
        return;
    }
    // The form works on a copy, so leaving it without saving needs no undo on the cursor.
    platform::Record variables = cursor->row();
    // Without a callback the result is 2, which writes nothing.
    const int nVolba = vxForm ? vxForm(variables) : 2;
    if (nVolba == 1) {
        cursor->edit();
        // Copies all columns by position, changed or not, into the edit buffer that save() then
        // writes.
        for (int i = 0; i < variables.count(); ++i)
            cursor->buffer().setRaw(i, variables.raw(i));
        if (auto saved = cursor->save(); !saved) {
            // Nothing was written: the user learns why rather than losing the edits silently.
            cursor->cancel();
            platform::messages().box(saved.error().text, platform::Box::Stop, u"TAVRO-win"_s);
        }
    }
    cursor->unlock();
    VxNavig::refocus(vxObject);
}

} // namespace vx
