#include "job/DownloadSteps.h"

void ConfigurePort(HANDLE port) {
    SetupComm(port, kQueueSize, kQueueSize);

    DCB dcb{};
    GetCommState(port, &dcb);
    dcb.BaudRate = kBaudRate;
    dcb.ByteSize = kByteSize;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fAbortOnError = 1;
    SetCommState(port, &dcb);

    COMMTIMEOUTS timeouts{};
    GetCommTimeouts(port, &timeouts);
    timeouts = kTimeouts;
    SetCommTimeouts(port, &timeouts);
}
