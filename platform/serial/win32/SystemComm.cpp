// The serial calls of Windows itself; the only file of the serial layer that
// includes <windows.h>.
#include "platform/serial/win32/SystemComm.h"

#include <windows.h>
// windows.h first: setupapi.h and devguid.h build on it.
#include <devguid.h>
#include <setupapi.h>

#include <cstring>
#include <map>

namespace ventrix::win32 {
namespace {

HANDLE handleOf(void* port) { return static_cast<HANDLE>(port); }

SystemOpenError openErrorOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return SystemOpenError::NotFound;
        // Windows refuses a second handle to a port with "access denied".
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return SystemOpenError::InUse;
        default:
            return SystemOpenError::Other;
    }
}

// Narrows UTF-16 to UTF-8 (port names and friendly names).
std::string utf8(const wchar_t* text, int length) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// A text property of a device, or empty (a list's first text).
std::string deviceProperty(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t text[512] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr,
                                           reinterpret_cast<BYTE*>(text),
                                           sizeof text - 2 * sizeof(wchar_t), nullptr)) {
        return {};
    }
    return utf8(text, -1).c_str();
}

// "0403:6001" from a hardware id such as "USB\VID_0403&PID_6001&REV_0600" or
// "FTDIBUS\COMPORT&VID_0403&PID_6001"; empty when it names no USB ids.
std::string usbIdsOf(const std::string& hardwareId) {
    const std::size_t vid = hardwareId.find("VID_");
    const std::size_t pid = hardwareId.find("PID_");
    if (vid == std::string::npos || pid == std::string::npos || hardwareId.size() < pid + 8) {
        return {};
    }
    return hardwareId.substr(vid + 4, 4) + ":" + hardwareId.substr(pid + 4, 4);
}

// What the device manager knows of each port, by port name, from the
// "Ports" device class.
std::map<std::string, SystemPort> devicesOfPorts() {
    std::map<std::string, SystemPort> ports;
    HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return ports;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE) continue;
        wchar_t port[64] = {};
        DWORD portSize = sizeof port - sizeof(wchar_t);
        bool named = RegQueryValueExW(key, L"PortName", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(port), &portSize) == ERROR_SUCCESS;
        RegCloseKey(key);
        if (!named) continue;
        SystemPort& known = ports[utf8(port, -1).c_str()];
        known.friendlyName = deviceProperty(devices, device, SPDRP_FRIENDLYNAME);
        known.manufacturer = deviceProperty(devices, device, SPDRP_MFG);
        known.usbIds = usbIdsOf(deviceProperty(devices, device, SPDRP_HARDWAREID));
    }
    SetupDiDestroyDeviceInfoList(devices);
    return ports;
}

}  // namespace

void* OpenComm(const char* path, SystemOpenError& error) {
    HANDLE port =
        CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        error = openErrorOf(GetLastError());
        return nullptr;
    }
    error = SystemOpenError::None;
    return port;
}

bool CloseComm(void* port) { return CloseHandle(handleOf(port)) != FALSE; }

bool SetupComm(void* port, std::uint32_t inQueue, std::uint32_t outQueue) {
    return ::SetupComm(handleOf(port), inQueue, outQueue) != FALSE;
}

bool GetCommState(void* port, void* dcb, std::size_t size) {
    DCB state{};
    state.DCBlength = sizeof state;
    if (size != sizeof state || !::GetCommState(handleOf(port), &state)) return false;
    std::memcpy(dcb, &state, sizeof state);
    return true;
}

bool SetCommState(void* port, const void* dcb, std::size_t size) {
    DCB state{};
    if (size != sizeof state) return false;
    std::memcpy(&state, dcb, sizeof state);
    state.DCBlength = sizeof state;
    return ::SetCommState(handleOf(port), &state) != FALSE;
}

bool GetCommTimeouts(void* port, void* timeouts, std::size_t size) {
    COMMTIMEOUTS value{};
    if (size != sizeof value || !::GetCommTimeouts(handleOf(port), &value)) return false;
    std::memcpy(timeouts, &value, sizeof value);
    return true;
}

bool SetCommTimeouts(void* port, const void* timeouts, std::size_t size) {
    COMMTIMEOUTS value{};
    if (size != sizeof value) return false;
    std::memcpy(&value, timeouts, sizeof value);
    return ::SetCommTimeouts(handleOf(port), &value) != FALSE;
}

bool ReadComm(void* port, void* buffer, std::uint32_t size, std::uint32_t* read) {
    DWORD count = 0;
    BOOL ok = ::ReadFile(handleOf(port), buffer, size, &count, nullptr);
    if (read != nullptr) *read = count;
    return ok != FALSE;
}

bool CommLineUsable(void* port) {
    constexpr DWORD kLineErrors = CE_BREAK | CE_FRAME | CE_OVERRUN | CE_RXOVER | CE_RXPARITY;
    DWORD errors = 0;
    COMSTAT status{};
    return ClearCommError(handleOf(port), &errors, &status) != FALSE && (errors & kLineErrors) == 0;
}

bool WriteComm(void* port, const void* buffer, std::uint32_t size, std::uint32_t* written) {
    DWORD count = 0;
    BOOL ok = ::WriteFile(handleOf(port), buffer, size, &count, nullptr);
    if (written != nullptr) *written = count;
    return ok != FALSE;
}

std::vector<SystemPort> ListSystemPorts() {
    std::vector<SystemPort> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return ports;
    }
    const std::map<std::string, SystemPort> known = devicesOfPorts();
    for (DWORD i = 0;; ++i) {
        wchar_t device[256];
        DWORD deviceLength = 256;
        wchar_t name[64] = {};
        DWORD nameSize = sizeof name - sizeof(wchar_t);
        DWORD type = 0;
        LONG status = RegEnumValueW(key, i, device, &deviceLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(name), &nameSize);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;
        SystemPort port;
        if (auto found = known.find(utf8(name, -1).c_str()); found != known.end()) {
            port = found->second;
        }
        port.name = utf8(name, -1).c_str();
        port.device = utf8(device, static_cast<int>(deviceLength));
        ports.push_back(std::move(port));
    }
    RegCloseKey(key);
    return ports;
}

}  // namespace ventrix::win32
