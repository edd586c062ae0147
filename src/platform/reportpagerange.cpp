/*
 * Clamps a page range once, at construction, then turns it into zero-based indexes for a given
 * page count; copies repeat that list.
 */
#include "reportpagerange.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

ReportPageRange::ReportPageRange(int first, int last, int copies)
    : m_first(std::clamp(first, 1, 9999))
    , m_last(std::clamp(last, 1, 9999))
    , m_copies(std::clamp(copies, 1, 999))
{
    if (m_first > m_last)
        m_last = m_first;
}

Result<QList<int>> ReportPageRange::pages(int pageCount) const
{
    // Also refuses a document of 0 pages, since the first page is at least 1.
    if (m_first > pageCount)
        return makeError(
            ErrorCode::Invalid,
            u"Sestava má stran: %1; strana %2 v ní není."_s.arg(pageCount).arg(m_first));
    QList<int> out;
    // Pages 3 to 9 of a 4-page document give the indexes 2 and 3.
    for (int p = m_first; p <= std::min(m_last, pageCount); ++p)
        out.append(p - 1);
    return out;
}

Result<QList<int>> ReportPageRange::sequence(int pageCount) const
{
    auto one = pages(pageCount);
    if (!one)
        return one;
    QList<int> out;
    for (int c = 0; c < m_copies; ++c)
        out += one.value();
    return out;
}

} // namespace platform
