// What the navigation bars do to their table: first, previous, next, last, delete.
#pragma once

#include <QString>

class QWidget;

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace vx {

class VxNavig
{
public:
    enum class Move { First, Previous, Next, Last };

    /// The bar's table: `nalias`, or the current alias when it is empty; nullptr when it is
    /// not open (then the buttons do nothing).
    static platform::Cursor *table(platform::DataSession *session, const QString &nalias);
    /// Previous stops at the first row; next past the end goes back to the last row.
    static void move(platform::Cursor *cursor, Move move);
    /// Asks "Vymazat aktuální položku ?" (No preselected); on Yes removes the current row and
    /// stands on the next one. False when nothing was removed.
    static bool removeCurrent(platform::Cursor *cursor);
    /// A record button's start: the current row of `cursor` locked. No table or an empty one
    /// is told with `emptyText`, a lock not got with its reason; false then, nothing locked.
    static bool lockCurrent(platform::Cursor *cursor, const QString &emptyText);
    /// A record button's end: `object` (may be null) repainted and focused.
    static void refocus(QWidget *object);
};

} // namespace vx
