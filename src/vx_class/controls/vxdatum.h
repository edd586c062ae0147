// The date box: day.month.four-digit year, an empty date allowed.
#pragma once

#include "tbox.h"

#include <platform/date.h>

namespace vx {

class VxDatum : public TBox
{
    Q_OBJECT

public:
    explicit VxDatum(const QString &name, QWidget *parent = nullptr);
    /// The date in the box; the empty date for an empty box, nullopt for a box that does not
    /// hold a date.
    std::optional<platform::Date> date() const;
    void setDate(const platform::Date &date);

    /// A from-to pair when its from-box is left: a from-date after the to-date becomes the
    /// to-date too (an empty or unreadable date changes nothing).
    static void fromLeft(VxDatum &from, VxDatum &to);
    /// When its to-box is left: a to-date before the from-date becomes the from-date too.
    static void toLeft(VxDatum &from, VxDatum &to);
};

} // namespace vx
