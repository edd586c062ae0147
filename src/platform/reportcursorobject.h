// ReportCursorObject: the current row of an open table (FIRMA, NAST ...) for a layout, read
// as `ALIAS.field` while it prints.
#pragma once

#include "reportobject.h"

namespace platform {

class Cursor;

class ReportCursorObject : public ReportObject
{
public:
    /// `cursor` must outlive the object.
    explicit ReportCursorObject(const Cursor &cursor)
        : m_cursor(cursor)
    {}
    /// The field of the current row (empty values at the end of the table); nullopt when the
    /// table has no such field.
    std::optional<ReportValue> property(QStringView name) const override;

private:
    const Cursor &m_cursor;
};

} // namespace platform
