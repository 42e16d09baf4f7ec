// What the book's server asks of the system and the user's session: random
// bytes, the requests to stop, a file of this user's alone, and the desktop's
// way of opening a page. Linux and Windows each have their own calls for all
// of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace ventrix {

// Fills count bytes from the system's generator (getrandom; on Windows
// BCryptGenRandom). Throws std::runtime_error, with the system's reason as
// its text, when it gives none.
void FillSystemRandom(unsigned char* bytes, std::size_t count);

// From now on an interrupt or a request to end (Ctrl-C and SIGTERM; on Windows
// Ctrl-C, Ctrl-Break and the console closing) sets StopRequested() instead of
// ending the process, and a peer that closes its end early ends nothing.
void CatchStopRequests();
bool StopRequested();

// Writes text as the file at path (UTF-8), replacing one of that name in one
// step, readable by this user alone (mode 0600; on Windows the rights of the
// user's own folder it is in). False when it cannot; nothing is then left.
bool WritePrivateFile(const std::string& path, std::string_view text);

// The folder for the files of this user's session, which no other user may
// write: $XDG_RUNTIME_DIR, else /tmp/ventrix-UID made 0700 for it (refused,
// empty, when that name is another's or open to others); on Windows the
// user's temporary folder.
std::string SessionFolder();

// Where a user keeps the files a program makes for them: the home folder
// ($HOME, else the current folder); on Windows the user's Documents folder.
std::string DocumentsFolder();

// Why the last network call failed, in the system's words (errno; on Windows
// WSAGetLastError).
std::string LastNetworkError();

#ifdef _WIN32
// For a program of the Windows subsystem, which has no console to print to:
// a file to write and read back, in the user's temporary folder and gone once
// closed (nullptr when none can be made), and a message box.
std::FILE* OpenTemporaryFile();
void ShowMessage(const std::string& title, const std::string& text);
#endif

// Whether the TCP connection socket on 127.0.0.1 comes from a process of
// the user this process runs as: on Linux the owner of the peer's socket in
// /proc/net/tcp and /proc/net/tcp6. Nothing where the system cannot tell
// (Windows, so far), and false when the peer's socket is not found.
std::optional<bool> PeerIsThisUser(std::uintptr_t socket);

// Whether process processId is this user's and listens on 127.0.0.1:port
// (on Linux by /proc); nothing where the system cannot tell.
std::optional<bool> ThisUsersProcessListens(int processId, int port);

// This process's id.
int CurrentProcessId();

// A connected socket of the book's server, read and written with a timeout:
// the bytes moved, 0 when the peer closed, -1 on a failure or when the
// timeout passed first.
long ReceiveFromSocket(std::uintptr_t socket, char* data, std::size_t size, int timeoutMs);
long SendToSocket(std::uintptr_t socket, const char* data, std::size_t size, int timeoutMs);
bool SocketReadable(std::uintptr_t socket, int timeoutMs);
bool SocketWritable(std::uintptr_t socket, int timeoutMs);
// The socket's own end (peer false) or its peer's, as text and port.
bool SocketEndpoint(std::uintptr_t socket, bool peer, std::string& ip, int& port);
// Both directions shut, then the socket closed.
void CloseSocket(std::uintptr_t socket);

// Opens the file at path as the desktop opens it (xdg-open; on Windows the
// shell's default program). False when nothing could be started.
bool OpenOnDesktop(const std::string& path);

}  // namespace ventrix
