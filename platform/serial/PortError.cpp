#include "platform/serial/PortError.h"

#include <cerrno>

#include "platform/serial/PortMap.h"

namespace ventrix {

PortError PortErrorFromErrno(int error) {
    switch (error) {
        case 0:
            return PortError::None;
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case EIO:  // a UART the driver knows of but the machine does not have
            return PortError::Missing;
        case EBUSY:
        case EWOULDBLOCK:
            return PortError::Busy;
        case EACCES:
        case EPERM:
        case EROFS:
            return PortError::PermissionDenied;
        case ENOTTY:
        case EISDIR:
        case ENOTDIR:
            return PortError::NotATty;
        default:
            return PortError::Other;
    }
}

const char* PortErrorText(PortError error) {
    switch (error) {
        case PortError::None:
            return "no error";
        case PortError::NoSuchName:
            return "no such port name (use " VENTRIX_COM_PORT_RANGE " or a device path)";
        case PortError::Missing:
            return "the port's device is not present";
        case PortError::Busy:
            return "the port is in use by another program";
        case PortError::HeldByLockFile:
            return "the port is in use by another program, which keeps a lock file for it";
        case PortError::HeldByProcess:
            return "the port is in use by another program, which has its device open";
        case PortError::PermissionDenied:
            return "permission denied on the port's device";
        case PortError::NotATty:
            return "the port's path is not a serial device";
        case PortError::Other:
            break;
    }
    return "the port could not be opened";
}

const char* PortErrorHint(PortError error) {
    switch (error) {
        case PortError::PermissionDenied:
            return "serial devices usually belong to the group \"dialout\": add yourself with "
                   "\"sudo usermod -aG dialout $USER\", then log in again";
        case PortError::Missing:
#ifdef _WIN32
            return "check that the logger is plugged in";
#else
            return "check that the logger is plugged in; the port map folder can name its device";
#endif
        case PortError::Busy:
        case PortError::HeldByLockFile:
        case PortError::HeldByProcess:
            return "close the other program that uses the port";
        default:
            return nullptr;
    }
}

}  // namespace ventrix
