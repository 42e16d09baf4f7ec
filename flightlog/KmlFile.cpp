// Stores the KML document under "<header text>.kml". The name must be a plain
// file name in the target directory; the whole-file writer gives it the
// document only once every byte is written and flushed. The result names the
// file by the header's bytes; the system is given the name they stand for
// (NameOnDisk), as it would read them itself.

#include <cstring>
#include <string>
#include <string_view>

#include "flightlog/DeviceNames.h"
#include "flightlog/FlightLog.h"
#include "flightlog/NameOnDisk.h"
#include "flightlog/WholeFile.h"

namespace ventrix {

namespace {

constexpr std::string_view kReservedCharacters = "<>:\"/\\|?*";

// A stem that Windows accepts as a file name in a folder: no control
// characters (DEL among them), none of its reserved characters, not "." or "..".
bool isPlainFileName(std::string_view stem) {
    if (stem == "." || stem == "..") return false;
    for (char c : stem) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || kReservedCharacters.find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace

KmlWriteResult WriteKmlTrackTo(const FlightLog& log, const char* directory, KmlReplace replace) {
    KmlWriteResult result;
    std::string_view stem(log.headerText, ::strnlen(log.headerText, kMaxHeaderTextLength));
    result.fileName = std::string(stem) + std::string(kKmlExtension);
#ifdef _WIN32
    // Windows would open the device instead of a file.
    result.deviceName = IsWindowsDeviceName(result.fileName);
#endif
    if (!isPlainFileName(stem) || result.deviceName) {
        result.status = KmlWriteStatus::InvalidFileName;
        return result;
    }

    const std::string onDisk = NameOnDisk(result.fileName);
    if (replace == KmlReplace::KeepBackup) {
        std::string backupOnDisk;
        result.error = KeepAsBackupIn(directory, onDisk, backupOnDisk);
        // The backup's name is the file's with a suffix of its own ("~", ".~2~").
        if (!backupOnDisk.empty()) {
            result.backupName = result.fileName + backupOnDisk.substr(onDisk.size());
        }
        result.backupKept = result.error == 0 && !result.backupName.empty();
        if (result.error != 0) {
            result.status = KmlWriteStatus::CreateFailed;
            result.backupFailed = true;
            return result;
        }
    }
    WholeFileResult written = WriteWholeFileIn(directory, onDisk, FormatKmlTrack(log));
    result.status = written.status == WholeFileStatus::Written       ? KmlWriteStatus::Written
                    : written.status == WholeFileStatus::WriteFailed ? KmlWriteStatus::WriteFailed
                                                                     : KmlWriteStatus::CreateFailed;
    result.error = written.error;
    return result;
}

}  // namespace ventrix
