// The names Windows keeps for its devices. A file name whose part before the
// first dot, less trailing blanks and dots, is one of them in any case (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$) opens the device
// and never a file, whatever its extension: "nul.kml" is NUL.
#pragma once

#include <string_view>

namespace ventrix {

bool IsWindowsDeviceName(std::string_view fileName);

}  // namespace ventrix
