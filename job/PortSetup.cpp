#include "job/DownloadSteps.h"

void ConfigurePort(HANDLE port) {
    SetupComm(port, kQueueSize, kQueueSize);

    DCB dcb{};
    GetCommState(port, &dcb);
    dcb.BaudRate = kBaudRate;
    dcb.ByteSize = kByteSize;
    dcb.Parity = kParity;
    dcb.StopBits = kStopBits;
    dcb.fAbortOnError = 1;
    SetCommState(port, &dcb);

    COMMTIMEOUTS timeouts{};
    GetCommTimeouts(port, &timeouts);
    timeouts = kTimeouts;
    SetCommTimeouts(port, &timeouts);
}
