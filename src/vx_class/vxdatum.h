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
};

} // namespace vx
