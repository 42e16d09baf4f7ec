#include "job/DownloadSteps.h"

namespace ventrix {

bool ConfigurePort(HANDLE port) {
    SetupComm(port, kQueueSize, kQueueSize);

    DCB dcb{};
    GetCommState(port, &dcb);
    dcb.BaudRate = kBaudRate;
    dcb.ByteSize = kByteSize;
    dcb.Parity = kParity;
    dcb.StopBits = kStopBits;
    dcb.fAbortOnError = 1;
    const bool settingsTaken = SetCommState(port, &dcb) != FALSE;

    COMMTIMEOUTS timeouts{};
    GetCommTimeouts(port, &timeouts);
    timeouts = kTimeouts;
    SetCommTimeouts(port, &timeouts);
    return settingsTaken;
}

}  // namespace ventrix
