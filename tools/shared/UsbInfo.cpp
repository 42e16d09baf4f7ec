#include "tools/shared/UsbInfo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace ventrix {

namespace fs = std::filesystem;

namespace {

// Far more than the levels from a tty to its USB device (port, interface, device).
constexpr int kMaxLevels = 8;

std::string attribute(const fs::path& directory, const char* name) {
    std::ifstream file(directory / name);
    std::string line;
    if (!std::getline(file, line)) return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
        line.pop_back();
    }
    return line;
}

bool isInside(const fs::path& directory, const fs::path& root) {
    auto [rootEnd, unused] =
        std::mismatch(root.begin(), root.end(), directory.begin(), directory.end());
    return rootEnd == root.end() && directory != root;
}

}  // namespace

std::optional<UsbInfo> FindUsbInfo(const std::string& sysRoot, const std::string& ttyName) {
    if (ttyName.empty() || ttyName.find('/') != std::string::npos) return std::nullopt;
    std::error_code error;
    const fs::path root = fs::canonical(sysRoot, error);
    if (error) return std::nullopt;
    fs::path directory = fs::canonical(root / "class" / "tty" / ttyName / "device", error);
    if (error) return std::nullopt;
    for (int level = 0; level < kMaxLevels && isInside(directory, root); ++level) {
        if (fs::exists(directory / "idVendor", error)) {
            return UsbInfo{attribute(directory, "idVendor"), attribute(directory, "idProduct"),
                           attribute(directory, "manufacturer"), attribute(directory, "product"),
                           attribute(directory, "serial")};
        }
        directory = directory.parent_path();
    }
    return std::nullopt;
}

std::string DescribeUsbInfo(const UsbInfo& info) {
    std::string text = info.manufacturer;
    if (!info.product.empty()) text += (text.empty() ? "" : " ") + info.product;
    if (text.empty()) text = "unnamed USB device";
    if (!info.serial.empty()) text += ", serial " + info.serial;
    text += " (" + info.vendorId + ":" + info.productId + ")";
    return text;
}

}  // namespace ventrix
