// What sysfs tells about the USB adapter behind a serial device.
#pragma once

#include <optional>
#include <string>

namespace ventrix {

struct UsbInfo {
    std::string vendorId;      // idVendor, four hex digits
    std::string productId;     // idProduct
    std::string manufacturer;  // each of these three may be empty: not every
    std::string product;       // adapter has the strings
    std::string serial;
};

// For the tty named ttyName (e.g. "ttyUSB0") under the sysfs mounted at
// sysRoot ("/sys"): walks up from class/tty/<name>/device to the USB device
// directory, the first one that has an idVendor. Nothing for a tty that is
// not on USB (an on-board UART, a pseudo-terminal).
std::optional<UsbInfo> FindUsbInfo(const std::string& sysRoot, const std::string& ttyName);

// "FTDI FT232R USB UART, serial A600xyz (0403:6001)".
std::string DescribeUsbInfo(const UsbInfo& info);

}  // namespace ventrix
