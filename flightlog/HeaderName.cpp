#include "flightlog/HeaderName.h"

#include "flightlog/Utf8.h"

namespace ventrix {

namespace {

constexpr std::string_view kReservedCharacters = "<>:\"/\\|?*";

}  // namespace

// No control characters (DEL among them), none of Windows' reserved
// characters, not "." or "..".
std::string HeaderNameProblem(std::string_view stem, bool deviceName) {
    if (stem == "." || stem == "..") return "is \"" + std::string(stem) + "\"";
    for (char c : stem) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return "holds the control character " + EscapedText(std::string_view(&c, 1));
        }
        if (kReservedCharacters.find(c) != std::string_view::npos) {
            return std::string("holds '") + c + "'";
        }
    }
    if (deviceName) return "is a name Windows keeps for a device";
    return {};
}

}  // namespace ventrix
