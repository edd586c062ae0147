// Printing a stock document: the texts a receipt or an issue shows, and the print itself.
#pragma once

#include <platform/reportdata.h>

#include <QString>

#include <functional>

class QWidget;

namespace model {

class Doklad;

/// Prints `layout` over `data` (the print service; tests replace it).
using DokladPrinter = std::function<void(const QString &layout, const platform::ReportData &data)>;

/// The layout of the document's direction: "RPRIJ" for a receipt, "RVYDEJ" for an issue.
QString tiskLayout(const Doklad &doklad);

/// Fills the print properties of `doklad` from MENY, ASK, UZAKAZ, CRADY, UZIVATEL, STR and its
/// partner object, with the placeholder texts where an id points nowhere.
void vyplnTisk(Doklad &doklad);

/// Prints the document: fills the print properties, shows only the lines of DOKLADP with a
/// quantity other than 0 and hands them with the document as `in`, FIRMA and NAST (blank, and
/// two places for stock values, when not open) to `printer`, by default the print dialog.
/// Afterwards every line is visible again and DOKLADP stays on the line it stood on.
void tisk(Doklad &doklad, const DokladPrinter &printer = {}, QWidget *parent = nullptr);

} // namespace model
