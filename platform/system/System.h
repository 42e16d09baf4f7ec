// What the book's server asks of the system and the user's session: random
// bytes, the requests to stop, a file of this user's alone, and the desktop's
// way of opening a page. Linux and Windows each have their own calls for all
// of them.
#pragma once

#include <cstddef>
#include <cstdio>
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

// The folder for the files of this user's session: $XDG_RUNTIME_DIR, else
// /tmp; on Windows the user's temporary folder.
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

// Opens the file at path as the desktop opens it (xdg-open; on Windows the
// shell's default program). False when nothing could be started.
bool OpenOnDesktop(const std::string& path);

}  // namespace ventrix
