#include "tools/serve/ServeToken.h"

#include <stdexcept>

#include "platform/system/System.h"

namespace ventrix::serve {

namespace {

constexpr std::size_t kTokenBytes = 32;

}  // namespace

std::string NewServeToken() {
    unsigned char bytes[kTokenBytes];
    try {
        FillSystemRandom(bytes, kTokenBytes);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string("no random bytes for the token: ") + error.what());
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += kDigits[b >> 4];
        token += kDigits[b & 0x0F];
    }
    return token;
}

}  // namespace ventrix::serve
