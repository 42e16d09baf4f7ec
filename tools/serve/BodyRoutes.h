// The routes that take a body, registered so that the server reads the body
// itself: at most kLargestRequestBody bytes however it is sent (a length,
// chunks, or multipart parts), refused with 413 before more is kept, and 411
// where a route needs a body whose length the request does not give.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>

namespace ventrix::serve {

// Several files from the add page at once; far below what would hurt.
inline constexpr std::size_t kLargestRequestBody = 8 << 20;

// The words of a 413, however the body was sent.
inline constexpr const char* kBodyTooLargeWords =
    "refused: the request is larger than the server takes";

enum class BodyUse { Needed, Ignored };

void PostWithBody(httplib::Server& server, const std::string& pattern, BodyUse use,
                  httplib::Server::Handler handler);
void PatchWithBody(httplib::Server& server, const std::string& pattern,
                   httplib::Server::Handler handler);
void DeleteWithBody(httplib::Server& server, const std::string& pattern,
                    httplib::Server::Handler handler);

}  // namespace ventrix::serve
