/*
 * Holds the table work that the navigation and record buttons share, as functions without state of
 * their own. A button first resolves its cursor with table(), then passes it to move(),
 * removeCurrent() or lockCurrent(), which accept null. Refused or failed work is shown in a
 * message box here, so callers need only the result.
 */
#include "vxnavig.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>

#include <QWidget>

using namespace Qt::StringLiterals;

namespace vx {

platform::Cursor *VxNavig::table(platform::DataSession *session, const QString &nalias)
{
    if (!session)
        return nullptr;
    // Blanks around the alias are dropped, so an alias of spaces alone also means the current
    // table.
    return nalias.trimmed().isEmpty() ? session->current() : session->cursor(nalias.trimmed());
}

void VxNavig::move(platform::Cursor *cursor, Move move)
{
    if (!cursor)
        return;
    switch (move) {
    case Move::First:
        cursor->first();
        break;
    case Move::Previous:
        if (!cursor->bof())
            cursor->prev();
        break;
    case Move::Next:
        if (!cursor->eof())
            cursor->next();
        // Tested after the step: if next() runs past row 3 of 3, last() brings the cursor back to
        // row 3, so the bar does not leave it beyond the data.
        if (cursor->eof())
            cursor->last();
        break;
    case Move::Last:
        cursor->last();
        break;
    }
}

bool VxNavig::removeCurrent(platform::Cursor *cursor)
{
    if (!cursor || cursor->eof())
        return false;
    if (platform::messages().box(u"Vymazat aktuální položku ?"_s,
                                 platform::Box::YesNo + platform::Box::Question
                                     + platform::Box::DefaultSecond,
                                 u"TAVRO-win"_s)
        != platform::Answer::Yes)
        return false;
    if (auto removed = cursor->removeCurrent(); !removed) {
        platform::messages().box(removed.error().text, platform::Box::Stop, u"TAVRO-win"_s);
        return false;
    }
    return true;
}

// On true the row stays locked, and the caller must call unlock() on every path that follows.
bool VxNavig::lockCurrent(platform::Cursor *cursor, const QString &emptyText)
{
    if (!cursor || cursor->eof()) {
        platform::messages().box(emptyText, platform::Box::Information, u"TAVRO-win"_s);
        return false;
    }
    if (auto locked = cursor->lockCurrent(); !locked) {
        platform::messages().box(locked.error().text, platform::Box::Warning, u"TAVRO-win"_s);
        return false;
    }
    return true;
}

void VxNavig::refocus(QWidget *object)
{
    if (object) {
        object->update();
        object->setFocus();
    }
}

} // namespace vx
