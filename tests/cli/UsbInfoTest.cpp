// The walk from a tty in sysfs to its USB device, on a folder tree laid out as
// the kernel lays out /sys for each kind of serial device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/PseudoTerminal.h"
#include "tools/shared/UsbInfo.h"

using namespace ventrix;

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class UsbInfoTest : public ::testing::Test {
  protected:
    // class/tty/<name> links to the tty's folder under devices, and its
    // "device" link to the folder of the driver's device, as the kernel does.
    void tty(const std::string& name, const fs::path& ttyFolder, const fs::path& deviceFolder) {
        fs::path folder = root() / "devices" / ttyFolder;
        fs::create_directories(folder);
        fs::create_directories(root() / "devices" / deviceFolder);
        fs::create_directories(root() / "class" / "tty");
        fs::create_symlink(fs::relative(folder, root() / "class" / "tty"),
                           root() / "class" / "tty" / name);
        fs::create_symlink(fs::relative(root() / "devices" / deviceFolder, folder),
                           folder / "device");
    }

    void usbDevice(const fs::path& folder, bool withStrings) {
        fs::path device = root() / "devices" / folder;
        write(device / "idVendor", "0403\n");
        write(device / "idProduct", "6001\n");
        if (!withStrings) return;
        write(device / "manufacturer", "FTDI\n");
        write(device / "product", "FT232R USB UART\n");
        write(device / "serial", "A600XYZ1\n");
    }

    fs::path root() const { return fs::path(base_.path()) / "sys"; }

    TempDir base_;
};

const fs::path kUsbDevice = "pci0000:00/0000:00:14.0/usb1/1-2";

TEST_F(UsbInfoTest, UsbSerialAdapterIsFoundTwoLevelsUp) {
    usbDevice(kUsbDevice, true);
    tty("ttyUSB0", kUsbDevice / "1-2:1.0/ttyUSB0/tty/ttyUSB0", kUsbDevice / "1-2:1.0/ttyUSB0");
    auto info = FindUsbInfo(root(), "ttyUSB0");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->manufacturer, "FTDI");
    EXPECT_EQ(info->product, "FT232R USB UART");
    EXPECT_EQ(info->serial, "A600XYZ1");
    EXPECT_EQ(DescribeUsbInfo(*info), "FTDI FT232R USB UART, serial A600XYZ1 (0403:6001)");
}

TEST_F(UsbInfoTest, ModemIsFoundFromItsInterface) {
    usbDevice(kUsbDevice, true);
    tty("ttyACM0", kUsbDevice / "1-2:1.0/tty/ttyACM0", kUsbDevice / "1-2:1.0");
    auto info = FindUsbInfo(root(), "ttyACM0");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->vendorId, "0403");
}

TEST_F(UsbInfoTest, AdapterWithoutStringsIsDescribedByItsIds) {
    usbDevice(kUsbDevice, false);
    tty("ttyUSB1", kUsbDevice / "1-2:1.0/ttyUSB1/tty/ttyUSB1", kUsbDevice / "1-2:1.0/ttyUSB1");
    auto info = FindUsbInfo(root(), "ttyUSB1");
    ASSERT_TRUE(info);
    EXPECT_EQ(DescribeUsbInfo(*info), "unnamed USB device (0403:6001)");
}

TEST_F(UsbInfoTest, NotUsbGivesNothing) {
    // An on-board UART: no idVendor anywhere above it, though a USB device
    // lies elsewhere in the tree.
    usbDevice(kUsbDevice, true);
    tty("ttyS0", "platform/serial8250/tty/ttyS0", "platform/serial8250");
    EXPECT_FALSE(FindUsbInfo(root(), "ttyS0"));
    // A pseudo-terminal has no class entry; a name with a slash is not a tty name.
    EXPECT_FALSE(FindUsbInfo(root(), "pts"));
    EXPECT_FALSE(FindUsbInfo(root(), "../devices"));
}

TEST_F(UsbInfoTest, TheWalkStaysInsideSysfs) {
    // idVendor above the sysfs root is not ours to read.
    write(fs::path(base_.path()) / "idVendor", "dead\n");
    tty("ttyS1", "platform/serial8250/tty/ttyS1", "platform/serial8250");
    EXPECT_FALSE(FindUsbInfo(root() / "devices" / "..", "ttyS1"));
}

}  // namespace
