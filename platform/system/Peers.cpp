// Who is at the other end of a connection on 127.0.0.1, and who listens on a
// port, as Linux keeps it in /proc: each row of /proc/net/tcp (and tcp6) a
// socket with its local and remote address, its state, its owner's uid and
// its inode. And the server's sockets read and written with a timeout.

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/System.h"

namespace ventrix {

namespace {

constexpr int kListenState = 0x0A;
constexpr const char* kTables[] = {"/proc/net/tcp", "/proc/net/tcp6"};
// An IPv4 address in an IPv6 row: ::ffff:a.b.c.d, as /proc writes it.
constexpr std::string_view kMappedPrefix = "0000000000000000FFFF0000";

struct Endpoint {
    std::uint32_t address = 0;  // as the kernel keeps it, network order in memory
    std::uint16_t port = 0;     // host order
    bool operator==(const Endpoint&) const = default;
};

struct SocketRow {
    Endpoint local;
    Endpoint remote;
    int state = 0;
    unsigned uid = 0;
    unsigned long inode = 0;
};

std::optional<std::uint32_t> hexNumber(std::string_view text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// "0100007F:1F90", or an IPv6 row's 32 digits of a mapped IPv4 address.
std::optional<Endpoint> endpointOf(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view address = text.substr(0, colon);
    if (address.size() == 32) {
        if (!address.starts_with(kMappedPrefix)) return std::nullopt;
        address.remove_prefix(kMappedPrefix.size());
    }
    const auto value = hexNumber(address);
    const auto port = hexNumber(text.substr(colon + 1));
    if (!value || !port || *port > 0xFFFF) return std::nullopt;
    return Endpoint{*value, static_cast<std::uint16_t>(*port)};
}

std::vector<SocketRow> socketRows() {
    std::vector<SocketRow> rows;
    for (const char* table : kTables) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits;
            SocketRow row;
            if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >>
                  row.uid)) {
                continue;
            }
            std::string timeout;
            fields >> timeout >> row.inode;
            const auto l = endpointOf(local);
            const auto r = endpointOf(remote);
            const auto s = hexNumber(state);
            if (!l || !r || !s) continue;
            row.local = *l;
            row.remote = *r;
            row.state = static_cast<int>(*s);
            rows.push_back(row);
        }
    }
    return rows;
}

std::optional<Endpoint> endpointOfSocket(int fd, bool peer) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const int got =
        peer ? ::getpeername(fd, generic, &length) : ::getsockname(fd, generic, &length);
    if (got != 0 || address.sin_family != AF_INET) return std::nullopt;
    return Endpoint{address.sin_addr.s_addr, ntohs(address.sin_port)};
}

bool holdsSocket(int processId, unsigned long inode) {
    const std::string folder = "/proc/" + std::to_string(processId) + "/fd";
    DIR* fds = ::opendir(folder.c_str());
    if (fds == nullptr) return false;
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    bool found = false;
    while (const dirent* entry = ::readdir(fds)) {
        char target[64] = {};
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && wanted == std::string(target, static_cast<std::size_t>(length))) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

}  // namespace

std::optional<bool> PeerIsThisUser(std::uintptr_t socket) {
    const int fd = static_cast<int>(socket);
    const std::optional<Endpoint> ours = endpointOfSocket(fd, false);
    const std::optional<Endpoint> theirs = endpointOfSocket(fd, true);
    if (!ours || !theirs) return false;
    // The peer's socket: its local end is our peer, its remote end is us.
    for (const SocketRow& row : socketRows()) {
        if (row.local == *theirs && row.remote == *ours) return row.uid == ::getuid();
    }
    return false;
}

std::optional<bool> ThisUsersProcessListens(int processId, int port) {
    if (processId <= 0) return false;
    const Endpoint loopback{htonl(INADDR_LOOPBACK), static_cast<std::uint16_t>(port)};
    for (const SocketRow& row : socketRows()) {
        if (row.state == kListenState && row.local == loopback && row.uid == ::getuid() &&
            holdsSocket(processId, row.inode)) {
            return true;
        }
    }
    return false;
}

}  // namespace ventrix

namespace ventrix {

namespace {

bool waitFor(std::uintptr_t socket, short events, int timeoutMs) {
    pollfd wanted{static_cast<int>(socket), events, 0};
    for (;;) {
        const int ready = ::poll(&wanted, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0;
    }
}

}  // namespace

bool SocketReadable(std::uintptr_t socket, int timeoutMs) {
    return waitFor(socket, POLLIN, timeoutMs);
}

bool SocketWritable(std::uintptr_t socket, int timeoutMs) {
    return waitFor(socket, POLLOUT, timeoutMs);
}

long ReceiveFromSocket(std::uintptr_t socket, char* data, std::size_t size, int timeoutMs) {
    if (!SocketReadable(socket, timeoutMs)) return -1;
    for (;;) {
        const ssize_t got = ::recv(static_cast<int>(socket), data, size, 0);
        if (got < 0 && errno == EINTR) continue;
        return static_cast<long>(got);
    }
}

long SendToSocket(std::uintptr_t socket, const char* data, std::size_t size, int timeoutMs) {
    if (!SocketWritable(socket, timeoutMs)) return -1;
    for (;;) {
        const ssize_t sent = ::send(static_cast<int>(socket), data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        return static_cast<long>(sent);
    }
}

bool SocketEndpoint(std::uintptr_t socket, bool peer, std::string& ip, int& port) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const int fd = static_cast<int>(socket);
    if ((peer ? ::getpeername(fd, generic, &length) : ::getsockname(fd, generic, &length)) != 0 ||
        address.sin_family != AF_INET) {
        return false;
    }
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(address.sin_port);
    return true;
}

void CloseSocket(std::uintptr_t socket) {
    ::shutdown(static_cast<int>(socket), SHUT_RDWR);
    ::close(static_cast<int>(socket));
}

}  // namespace ventrix
