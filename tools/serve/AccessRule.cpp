#include "tools/serve/AccessRule.h"

#include <string>

namespace ventrix::serve {

namespace {

// The two names under which the server is itself: never a name that could
// resolve elsewhere, so a rebound name of another site is refused.
constexpr std::string_view kOwnHosts[] = {"127.0.0.1", "localhost"};

bool isOwnHost(std::string_view host, int port) {
    const std::string suffix = ":" + std::to_string(port);
    for (std::string_view own : kOwnHosts) {
        if (host == std::string(own) + suffix) return true;
    }
    return false;
}

bool isOwnOrigin(std::string_view origin, int port) {
    constexpr std::string_view kScheme = "http://";
    return origin.starts_with(kScheme) && isOwnHost(origin.substr(kScheme.size()), port);
}

}  // namespace

bool SameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

Access DecideAccess(const RequestFacts& facts) {
    if (!isOwnHost(facts.host, facts.port)) return Access::ForeignHost;
    const bool bearer = facts.bearerToken && SameSecret(*facts.bearerToken, facts.token);
    const bool cookie = facts.cookieToken && SameSecret(*facts.cookieToken, facts.token);
    // The address's token opens pages, never changes the book by itself.
    const bool query =
        !facts.changesBook && facts.queryToken && SameSecret(*facts.queryToken, facts.token);
    if (!bearer && !cookie && !query) {
        const bool offered =
            facts.bearerToken || facts.cookieToken || (facts.queryToken && !facts.changesBook);
        return offered ? Access::WrongToken : Access::NoToken;
    }
    if (facts.changesBook) {
        // A script of the user's (curl) sends no Origin; a browser always
        // does on a change, and then it must be the server's own.
        const bool fromOwnPage = facts.origin && isOwnOrigin(*facts.origin, facts.port);
        const bool fromScript = !facts.origin && bearer;
        if (!fromOwnPage && !fromScript) return Access::ForeignOrigin;
    }
    if (query && !cookie) return Access::AllowedSetCookie;
    return Access::Allowed;
}

const char* AccessRefusalText(Access access) {
    switch (access) {
        case Access::ForeignHost:
            return "refused: the request names another host than this server";
        case Access::NoToken:
            return "refused: no token; open the address the server printed";
        case Access::WrongToken:
            return "refused: a wrong token; open the address the server printed";
        case Access::ForeignOrigin:
            return "refused: a change that does not come from the server's own page";
        case Access::Allowed:
        case Access::AllowedSetCookie:
            break;
    }
    return "";
}

}  // namespace ventrix::serve
