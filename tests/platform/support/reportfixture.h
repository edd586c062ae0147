// A small layout and rows for report engine tests: lines of two warehouses with totals.
#pragma once

#include <platform/reportlayout.h>
#include <platform/reportmemorysource.h>

#include <memory>

namespace testsupport {

/// The layout text: title, page header with "Strana N z M", a group per warehouse with its
/// total, detail lines (code, name, amount), the summary and a page footer counting lines.
QString reportFixtureLayout();
/// The parsed fixture layout (the test fails when it does not parse).
platform::ReportLayout reportFixture();
/// `count` rows of alias R (sklad, kod, nazev, castka): the first half in warehouse "A",
/// the rest in "B"; row i (from 1) costs i,50.
std::unique_ptr<platform::ReportMemorySource> reportRows(int count);

} // namespace testsupport
