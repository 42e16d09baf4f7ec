// Who connects and who listens, on Windows: not told yet. The connecting
// process is in GetExtendedTcpTable and its user in its token; until that is
// read here, the server relies on its token alone, as before. And the
// server's sockets read and written with a timeout, on Winsock.
#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/system/System.h"

namespace ventrix {

std::optional<bool> PeerIsThisUser(std::uintptr_t) { return std::nullopt; }

std::optional<bool> ThisUsersProcessListens(int, int) { return std::nullopt; }

int CurrentProcessId() { return static_cast<int>(GetCurrentProcessId()); }

namespace {

bool waitFor(std::uintptr_t socket, short events, int timeoutMs) {
    WSAPOLLFD wanted{static_cast<SOCKET>(socket), events, 0};
    return WSAPoll(&wanted, 1, timeoutMs) > 0;
}

int chunk(std::size_t size) { return static_cast<int>(size > 1 << 30 ? 1 << 30 : size); }

}  // namespace

bool SocketReadable(std::uintptr_t socket, int timeoutMs) {
    return waitFor(socket, POLLRDNORM, timeoutMs);
}

bool SocketWritable(std::uintptr_t socket, int timeoutMs) {
    return waitFor(socket, POLLWRNORM, timeoutMs);
}

long ReceiveFromSocket(std::uintptr_t socket, char* data, std::size_t size, int timeoutMs) {
    if (!SocketReadable(socket, timeoutMs)) return -1;
    return recv(static_cast<SOCKET>(socket), data, chunk(size), 0);
}

long SendToSocket(std::uintptr_t socket, const char* data, std::size_t size, int timeoutMs) {
    if (!SocketWritable(socket, timeoutMs)) return -1;
    return send(static_cast<SOCKET>(socket), data, chunk(size), 0);
}

bool SocketEndpoint(std::uintptr_t socket, bool peer, std::string& ip, int& port) {
    sockaddr_in address{};
    int length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const SOCKET s = static_cast<SOCKET>(socket);
    if ((peer ? getpeername(s, generic, &length) : getsockname(s, generic, &length)) != 0 ||
        address.sin_family != AF_INET) {
        return false;
    }
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(address.sin_port);
    return true;
}

void CloseSocket(std::uintptr_t socket) {
    shutdown(static_cast<SOCKET>(socket), SD_BOTH);
    closesocket(static_cast<SOCKET>(socket));
}

}  // namespace ventrix
