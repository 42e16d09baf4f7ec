// "ventrix-cli book serve": the flight book as pages and JSON, served on
// 127.0.0.1 to the browser of this computer's user.
#pragma once

#include <cstdio>
#include <string>

namespace ventrix {

struct ServeRequest {
    std::string book;   // --book FILE; empty: the default book
    int port = 0;       // the port on 127.0.0.1; 0 for a free one
    bool open = false;  // open the page in the user's browser
};

// Serves until SIGINT, SIGTERM, the page's Stop or 30 minutes without a
// request. Returns the exit status: 0 once stopped, 1 when the port could not
// be taken.
int RunBookServer(const ServeRequest& options, std::FILE* out, std::FILE* err);

}  // namespace ventrix
