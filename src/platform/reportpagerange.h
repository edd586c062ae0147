// ReportPageRange: which pages an output takes, and how many times.
//
// Pages count from 1. A first page after the last one prints that first page alone (5 to 3
// gives page 5), the same for every output. A last page beyond the document ends at its last
// page; a first page beyond the document is an error, so no output is ever empty. Copies
// repeat the whole range (collated).
#pragma once

#include "result.h"

#include <QList>

namespace platform {

class ReportPageRange
{
public:
    ReportPageRange() = default; // every page, one copy
    ReportPageRange(int first, int last, int copies = 1);

    int first() const { return m_first; }
    int last() const { return m_last; }
    int copies() const { return m_copies; }

    /// Zero-based page indexes in output order for a document of `pageCount` pages,
    /// copies included; an error when the range holds no page of it.
    Result<QList<int>> sequence(int pageCount) const;
    /// The same, one copy only (for devices that make the copies themselves).
    Result<QList<int>> pages(int pageCount) const;

private:
    int m_first = 1;
    int m_last = 9999;
    int m_copies = 1;
};

} // namespace platform
