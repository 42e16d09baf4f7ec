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
#include "flightlog/HeaderName.h"
#include "flightlog/NameOnDisk.h"
#include "flightlog/WholeFile.h"
#include "flightlog/WholeFileNames.h"

namespace ventrix {

KmlWriteResult WriteKmlTrackTo(const FlightLog& log, const char* directory, KmlReplace replace) {
    KmlWriteResult result;
    std::string_view stem(log.headerText, ::strnlen(log.headerText, kMaxHeaderTextLength));
    result.fileName = std::string(stem) + std::string(kKmlExtension);
#ifdef _WIN32
    // Windows would open the device instead of a file.
    result.deviceName = IsWindowsDeviceName(result.fileName);
#endif
    result.nameProblem = HeaderNameProblem(stem, result.deviceName);
    if (!result.nameProblem.empty()) {
        result.status = KmlWriteStatus::InvalidFileName;
        return result;
    }

    const std::string onDisk = NameOnDisk(result.fileName);
    if (replace == KmlReplace::KeepBackup) {
        std::string backupOnDisk;
        result.error = KeepAsBackupIn(directory, onDisk, backupOnDisk);
        // The backup of the same number, as the message names the file.
        if (!backupOnDisk.empty()) {
            result.backupName = BackupName(result.fileName, BackupNumber(backupOnDisk, onDisk));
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
