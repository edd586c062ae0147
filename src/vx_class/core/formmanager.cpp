/*
 * Picks one trimmed field out of a separated text and answers unsuitable arguments with an empty
 * string.
 */
#include "formmanager.h"

#include "valuekinds.h"

namespace vx {

QString FormManager::vrat_pole(const QVariant &text, const QVariant &n, const QVariant &separator)
{
    if (!isText(text) || !isText(separator) || !isNumber(n))
        return {};
    const QString whole = text.toString();
    const QString mark = separator.toString().left(1);
    const int field = int(n.toDouble());
    if (mark.isEmpty())
        return field <= 1 ? whole.trimmed() : QString();
    const QStringList parts = whole.split(mark);
    // With ";" as separator, field 1 of "a;b" is "a", but field 1 of ";b" is the whole ";b".
    if (field <= 1)
        return parts.size() == 1 || whole.startsWith(mark) ? whole.trimmed() : parts[0].trimmed();
    return field <= parts.size() ? parts[field - 1].trimmed() : QString();
}

} // namespace vx
