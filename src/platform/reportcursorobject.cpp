/*
 * Answers a layout's field lookup from the cursor's current row, with the same type conversion as
 * the row source.
 */
#include "reportcursorobject.h"

#include "cursor.h"
#include "reportcursorsource.h"

namespace platform {

std::optional<ReportValue> ReportCursorObject::property(QStringView name) const
{
    const int index = m_cursor.fieldIndex(name.toString());
    if (index < 0)
        return std::nullopt;
    return ReportCursorSource::valueOf(m_cursor.row(), index);
}

} // namespace platform
