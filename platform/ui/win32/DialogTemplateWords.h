// A dialog template in the binary form the Windows dialog manager reads:
// DLGTEMPLATE for a DIALOG, DLGTEMPLATEEX for a DIALOGEX, each followed by
// its items, as 16-bit words (the form's DWORDs little-endian, items aligned
// to 4 bytes). Texts are taken byte by byte (they are ASCII).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/DialogTemplate.h"

namespace ventrix {

std::vector<std::uint16_t> DialogTemplateWords(const DialogTemplate& dialogTemplate);

}  // namespace ventrix
