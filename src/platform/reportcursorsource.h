// ReportCursorSource: the rows of a Cursor for a layout, read in pages in the cursor's order
// and filter without moving the cursor.
#pragma once

#include "reportrowsource.h"

namespace platform {

class Cursor;
class Record;

class ReportCursorSource : public ReportRowSource
{
public:
    /// `cursor` must outlive the source. The alias is the cursor's unless given.
    explicit ReportCursorSource(const Cursor &cursor, QString alias = {});

    QString alias() const override;
    QStringList fieldNames() const override;
    void forEachRow(const std::function<bool(const QList<ReportValue> &)> &visit) const override;

    /// The value of field `index` of `row` as a layout sees it: C and M text, I and N numbers
    /// at their scale, Y with four places, L logical, D and T dates.
    static ReportValue valueOf(const Record &row, int index);

private:
    const Cursor &m_cursor;
    QString m_alias;
};

} // namespace platform
