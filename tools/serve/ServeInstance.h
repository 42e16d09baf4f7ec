// The one server of a book: while it serves, the file beside the book holds
// its address with the token (readable by its user alone), so that a second
// "book serve --open" opens the running server's page instead of starting
// another. The file goes when the server ends.
#pragma once

#include <optional>
#include <string>

namespace ventrix::serve {

// "BOOK.serve" beside the book at bookPath.
std::string InstanceFilePath(const std::string& bookPath);

struct ServeAddress {
    int port = 0;
    std::string token;
    std::string address;           // http://127.0.0.1:PORT/?token=TOKEN
    std::optional<int> processId;  // the server's, where the file records it
};

// The address the file's text holds, when it holds one and nothing else.
std::optional<ServeAddress> ParseServeAddress(const std::string& text);

// The address a running server of the book left in path, when that server
// is this user's and listens there (on Linux, by /proc: nothing is sent to
// the port); where the system cannot tell, when it answers with its token.
std::optional<ServeAddress> RunningServer(const std::string& path);

// Writes address into path, for its user alone, replacing what was there. False when
// it cannot.
bool WriteInstanceFile(const std::string& path, const std::string& address);

// Removes path when it still holds address (not a later server's).
void RemoveInstanceFile(const std::string& path, const std::string& address);

}  // namespace ventrix::serve
