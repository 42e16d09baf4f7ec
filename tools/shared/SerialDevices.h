// The serial devices that are there, for a port whose device is not: a USB
// adapter often comes up under another name than the port map expects.
#pragma once

#include <string>
#include <vector>

#include "job/OutcomeText.h"

namespace ventrix {

struct SerialDevice {
    std::string path;     // "/dev/ttyUSB1", "/dev/serial/by-id/usb-FTDI_..."
    std::string adapter;  // the USB adapter, described, or empty
};

// /dev/ttyUSB*, /dev/ttyACM* and /dev/serial/by-id/* under devRoot ("/dev"),
// each in name order, with what sysfs at sysRoot ("/sys") knows of its adapter.
std::vector<SerialDevice> FindSerialDevices(const std::string& devRoot, const std::string& sysRoot);

// The lines that say which devices there are instead, and how to map one as
// portName ("COM5") in portMapDirectory; a stable name from serial/by-id is
// the one to map where there is one.
std::vector<std::string> OtherDevicesText(const std::vector<SerialDevice>& devices,
                                          const std::string& portName,
                                          const std::string& portMapDirectory);

// For a download from portName whose device is missing: adds to text's hint
// the devices there are and how to map one. Windows has no port map: nothing.
void AddOtherDevices(OutcomeText& text, const DownloadReport& report, const std::string& portName);

}  // namespace ventrix
