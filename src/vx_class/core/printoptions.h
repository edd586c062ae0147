// PrintOptions: the arguments of a print call after the layout name.
#pragma once

#include <QString>

namespace vx {

/// The arguments of tiskw after the layout name.
struct PrintOptions
{
    bool label = false; // a label layout: always printed whole
    bool lDOS = false;  // a text-mode report for a character printer
    bool lKODY = false; // immediate text mode: printer control codes around the text
    QString xxSoubor;   // file name proposed for the export
    QString xxMail;     // address proposed when the export is mailed
};

} // namespace vx
