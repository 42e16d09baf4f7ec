// Who may use the book's server: the one decision every request passes
// before anything of the book is read, from the request's facts alone.
//
// The server answers on 127.0.0.1 only, but any page the user's browser
// shows can send requests there, and a name of another site can be made to
// resolve to 127.0.0.1. So a request must carry the secret of this start
// (its cookie, the bearer header, or the address's token once), name the
// server itself as Host, and a change must come from the server's own pages.
#pragma once

#include <optional>
#include <string_view>

namespace ventrix::serve {

struct RequestFacts {
    std::string_view token;  // the secret of this start
    int port = 0;            // the port the server listens on
    std::string_view host;   // the Host header
    std::optional<std::string_view> origin;
    std::optional<std::string_view> queryToken;   // ?token=
    std::optional<std::string_view> cookieToken;  // the server's cookie
    std::optional<std::string_view> bearerToken;  // Authorization: Bearer
    bool changesBook = false;                     // not GET or HEAD
};

enum class Access {
    Allowed,
    AllowedSetCookie,  // the address's token: the answer sets the cookie
    ForeignHost,
    NoToken,
    WrongToken,
    ForeignOrigin,
};

Access DecideAccess(const RequestFacts& facts);

// The words of a refusal in the answer's {"error": ...}; empty when allowed.
const char* AccessRefusalText(Access access);

// Equal strings, compared in a time that does not tell where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace ventrix::serve
