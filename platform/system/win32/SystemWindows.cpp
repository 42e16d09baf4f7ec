// The Windows calls behind System.h. Names are UTF-8 in the program and UTF-16
// at these calls: a narrow name would be read in the ANSI code page.
// winsock2.h before windows.h, which would otherwise take the older winsock.h.
#include <winsock2.h>
//
#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "platform/system/System.h"

namespace {

std::atomic<bool> stopRequested{false};
// How long a closing console waits for the server to end: Windows ends the
// process once the handler returns.
constexpr DWORD kCloseGraceMilliseconds = 3000;

std::wstring wide(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

std::string utf8(const std::wstring& text) {
    const std::u8string bytes = std::filesystem::path(text).u8string();
    return std::string(bytes.begin(), bytes.end());
}

// The user's temporary folder, with its closing separator; empty when the
// system gives none that fits MAX_PATH.
std::wstring temporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(folder, length);
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    stopRequested.store(true);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        Sleep(kCloseGraceMilliseconds);
    }
    return TRUE;
}

}  // namespace

namespace ventrix {

void FillSystemRandom(unsigned char* bytes, std::size_t count) {
    const NTSTATUS status =
        BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status != 0) {
        throw std::runtime_error("BCryptGenRandom failed with status " +
                                 std::to_string(static_cast<unsigned long>(status)));
    }
}

void CatchStopRequests() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

bool StopRequested() { return stopRequested.load(); }

bool WritePrivateFile(const std::string& path, std::string_view text) {
    const std::wstring target = wide(path);
    const std::wstring temporary = target + L".new";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    const bool closed = CloseHandle(file);
    if (!whole || !closed ||
        !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

std::string SessionFolder() {
    std::wstring text = temporaryFolder();
    if (text.empty()) return ".";
    while (!text.empty() && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
    return utf8(text);
}

std::string DocumentsFolder() {
    PWSTR folder = nullptr;
    std::string found = ".";
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder))) {
        found = utf8(folder);
    }
    CoTaskMemFree(folder);
    return found;
}

std::string LastNetworkError() {
    const int error = WSAGetLastError();
    // Windows refuses a port that another program listens on with "access
    // denied" where that program took it for itself alone, else with
    // "address in use"; Windows also keeps ranges of ports for itself.
    if (error == WSAEACCES || error == WSAEADDRINUSE) {
        return "the port is in use (by another program, or kept by Windows)";
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : L"";
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' ')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : utf8(message);
}

std::FILE* OpenTemporaryFile() {
    const std::wstring folder = temporaryFolder();
    wchar_t name[MAX_PATH + 1];
    if (folder.empty() || GetTempFileNameW(folder.c_str(), L"vtx", 0, name) == 0) return nullptr;
    // "D": the C runtime removes the file when it is closed.
    return _wfopen(name, L"w+bD");
}

void ShowMessage(const std::string& title, const std::string& text) {
    MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(), MB_OK | MB_ICONERROR);
}

bool OpenOnDesktop(const std::string& path) {
    // The shell may hand the file to a handler of its own, which wants COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com)) CoUninitialize();
    return result > 32;  // the shell's way of saying it started something
}

}  // namespace ventrix
