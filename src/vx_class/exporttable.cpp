/*
 * Makes export cells of one kind each, setting only the field that belongs to that kind, which is
 * how the sheet writer later knows what to read.
 */
#include "exporttable.h"

namespace vx {

ExportCell ExportCell::ofText(const QString &text)
{
    ExportCell cell;
    cell.kind = Kind::Text;
    cell.text = text;
    return cell;
}

ExportCell ExportCell::ofNumber(std::int64_t units, int scale)
{
    ExportCell cell;
    cell.kind = Kind::Number;
    cell.units = units;
    cell.scale = scale;
    return cell;
}

ExportCell ExportCell::ofDate(QDate date)
{
    ExportCell cell;
    // An invalid date returns the cell as constructed, so a Date cell never carries an invalid
    // value.
    if (!date.isValid())
        return cell;
    cell.kind = Kind::Date;
    cell.when = QDateTime(date, QTime(0, 0));
    return cell;
}

ExportCell ExportCell::ofDateTime(const QDateTime &when)
{
    ExportCell cell;
    if (!when.isValid())
        return cell;
    cell.kind = Kind::DateTime;
    cell.when = when;
    return cell;
}

ExportCell ExportCell::ofLogical(bool flag)
{
    ExportCell cell;
    cell.kind = Kind::Logical;
    cell.flag = flag;
    return cell;
}

} // namespace vx
