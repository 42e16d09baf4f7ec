#include "flightlog/NameOnDisk.h"

#ifdef _WIN32
#include <locale.h>

#include <cstdlib>
#include <vector>

#include "flightlog/Utf8.h"
#endif

namespace ventrix {

#ifdef _WIN32

std::string NameOnDisk(const std::string& name) {
    // The user's ANSI code page, as the file calls read a narrow name.
    static const _locale_t ansi = _create_locale(LC_CTYPE, "");
    if (ansi == nullptr) return name;
    std::vector<wchar_t> wide(name.size() + 1);
    std::size_t length = _mbstowcs_l(wide.data(), name.c_str(), wide.size(), ansi);
    if (length == static_cast<std::size_t>(-1)) return name;
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = static_cast<char16_t>(wide[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(wide[++i]) - 0xDC00);
        }
        AppendUtf8(out, c);
    }
    return out;
}

#else

std::string NameOnDisk(const std::string& name) { return name; }

#endif

}  // namespace ventrix
