#include "flightbook/KmlFileName.h"

#include <cstdio>
#include <filesystem>

#include "flightlog/CLocale.h"
#include "flightlog/PathText.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string ExportNamePrefix(const LogDateTime& start) {
    if (!LogStartText(start)) return "undated_";
    CLocaleScope cLocale;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02d_%02d%02d_", start.year, start.month,
                  start.day, start.hour, start.minute);
    return prefix;
}

std::string HeaderOfKmlFile(const std::string& fileName, const LogDateTime& start) {
    std::string stem = Utf8OfPath(PathFromUtf8(fileName).filename());
    if (stem.ends_with(kKmlExtension)) stem.resize(stem.size() - kKmlExtension.size());
    const std::string prefix = ExportNamePrefix(start);
    if (!stem.starts_with(prefix) || stem.size() == prefix.size()) return stem;
    std::string header = stem.substr(prefix.size());
    // The id an export adds to the second flight of one name and minute.
    const std::size_t idMark = header.rfind('_');
    if (idMark != std::string::npos && idMark > 0 &&
        allDigits(std::string_view(header).substr(idMark + 1))) {
        header.resize(idMark);
    }
    return header;
}

}  // namespace ventrix
