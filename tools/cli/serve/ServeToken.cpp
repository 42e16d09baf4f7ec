#include "tools/cli/serve/ServeToken.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ventrix::serve {

namespace {

constexpr std::size_t kTokenBytes = 32;

}  // namespace

std::string NewServeToken() {
    unsigned char bytes[kTokenBytes];
    std::size_t filled = 0;
    while (filled < kTokenBytes) {
        const ssize_t got = ::getrandom(bytes + filled, kTokenBytes - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            throw std::runtime_error(std::string("no random bytes for the token: ") +
                                     std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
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
