// ProgramEnd: the user ended the program from the error dialog.
#pragma once

namespace vx {

/// Thrown by chyba after the user chose "UKONČIT PROGRAM" and the program has been wound
/// down (windows hidden, tables closed, event loop told to end), so that no caller goes on.
/// Not a std::exception: only the application's handler and main catch it.
struct ProgramEnd
{};

} // namespace vx
