#include "tools/serve/ServeInstance.h"

#include <httplib.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "flightlog/PathText.h"
#include "platform/system/System.h"

namespace ventrix::serve {

namespace {

constexpr std::string_view kAddressStart = "http://127.0.0.1:";
constexpr std::string_view kTokenStart = "/?token=";
constexpr std::string_view kProcessStart = "pid ";
constexpr std::size_t kTokenDigits = 64;
// A running server answers at once; a dead one's port refuses at once.
constexpr time_t kAnswerSeconds = 3;
// No address is longer; a larger file is no instance file.
constexpr std::size_t kLongestFile = 256;

std::string fileText(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    std::string text;
    char c;
    while (text.size() <= kLongestFile && in.get(c)) text += c;
    return text;
}

bool isToken(std::string_view text) {
    return text.size() == kTokenDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// What this server records of itself.
std::string instanceText(const std::string& address) {
    return address + "\n" + std::string(kProcessStart) + std::to_string(CurrentProcessId()) + "\n";
}

}  // namespace

std::string InstanceFilePath(const std::string& bookPath) { return bookPath + ".serve"; }

std::optional<ServeAddress> ParseServeAddress(const std::string& text) {
    std::string_view rest = text;
    std::optional<int> processId;
    // "address\npid N\n" since servers record themselves; "address\n" before.
    if (const std::size_t lineEnd = rest.find('\n'); lineEnd != std::string_view::npos) {
        std::string_view second = rest.substr(lineEnd + 1);
        rest = rest.substr(0, lineEnd);
        if (second.ends_with('\n')) second.remove_suffix(1);
        if (second.starts_with(kProcessStart)) {
            second.remove_prefix(kProcessStart.size());
            int id = 0;
            auto [end, error] = std::from_chars(second.data(), second.data() + second.size(), id);
            if (error != std::errc() || end != second.data() + second.size() || id < 1)
                return std::nullopt;
            processId = id;
        } else if (!second.empty()) {
            return std::nullopt;
        }
    }
    const std::string_view address = rest;
    if (!rest.starts_with(kAddressStart)) return std::nullopt;
    rest.remove_prefix(kAddressStart.size());
    int port = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), port);
    if (error != std::errc() || port < 1 || port > 65535 || end == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (!rest.starts_with(kTokenStart) || !isToken(rest.substr(kTokenStart.size())))
        return std::nullopt;
    return ServeAddress{port, std::string(rest.substr(kTokenStart.size())), std::string(address),
                        processId};
}

std::optional<ServeAddress> RunningServer(const std::string& path) {
    std::optional<ServeAddress> server = ParseServeAddress(fileText(path));
    if (!server) return std::nullopt;
    // Where the system tells who listens, the file's process must be this
    // user's and listen on the port, and nothing is sent to anyone: a stale
    // file's port taken by another user is never sent the token.
    if (const std::optional<bool> listens =
            ThisUsersProcessListens(server->processId.value_or(0), server->port)) {
        return *listens ? server : std::nullopt;
    }
    httplib::Client client("127.0.0.1", server->port);
    client.set_connection_timeout(kAnswerSeconds);
    client.set_read_timeout(kAnswerSeconds);
    const httplib::Result answer =
        client.Get("/static/book.js", {{"Authorization", "Bearer " + server->token}});
    if (!answer || answer->status != 200) return std::nullopt;
    return server;
}

bool WriteInstanceFile(const std::string& path, const std::string& address) {
    return WritePrivateFile(path, instanceText(address));
}

void RemoveInstanceFile(const std::string& path, const std::string& address) {
    std::error_code ignored;
    if (fileText(path) == instanceText(address))
        std::filesystem::remove(PathFromUtf8(path), ignored);
}

}  // namespace ventrix::serve
