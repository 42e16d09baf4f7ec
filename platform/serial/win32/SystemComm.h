// The Windows serial calls, reached from the layer's own Win32-shaped
// functions. <windows.h> declares the same names with its own types, so the
// two never meet in one file: this header speaks in plain C++ types only, and
// SystemComm.cpp, the one file that includes <windows.h>, makes the calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ventrix::win32 {

// Why the system refused to open a port, in the few kinds the layer tells apart.
enum class SystemOpenError { None, NotFound, InUse, Denied, Other };

// Opens path (as "\\.\COM3") for exclusive reading and writing; nullptr on failure.
void* OpenComm(const char* path, SystemOpenError& error);
bool CloseComm(void* port);
bool SetupComm(void* port, std::uint32_t inQueue, std::uint32_t outQueue);
// dcb and timeouts point at structures laid out exactly as Windows' DCB and
// COMMTIMEOUTS, of the sizes given.
bool GetCommState(void* port, void* dcb, std::size_t size);
bool SetCommState(void* port, const void* dcb, std::size_t size);
bool GetCommTimeouts(void* port, void* timeouts, std::size_t size);
bool SetCommTimeouts(void* port, const void* timeouts, std::size_t size);
bool ReadComm(void* port, void* buffer, std::uint32_t size, std::uint32_t* read);
// False when the port can no longer be used: ClearCommError fails on a handle
// whose device went away, or reports a line error (which, with fAbortOnError
// set, would fail the next reads; this call clears it, so the caller keeps it).
bool CommLineUsable(void* port);
bool WriteComm(void* port, const void* buffer, std::uint32_t size, std::uint32_t* written);

// One serial port the system knows of.
struct SystemPort {
    std::string name;          // "COM3"
    std::string device;        // the driver's device, as "\Device\Serial0"
    std::string friendlyName;  // "USB Serial Port (COM3)", empty when unknown
    std::string manufacturer;  // the driver's maker, "FTDI", empty when unknown
    std::string usbIds;        // "0403:6001" for a USB adapter, empty when not known
};

// The ports in HARDWARE\DEVICEMAP\SERIALCOMM, with what the device manager
// knows of each (SetupAPI's "Ports" class).
std::vector<SystemPort> ListSystemPorts();

}  // namespace ventrix::win32
