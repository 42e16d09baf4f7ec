// Line settings: a DCB read from and applied to termios, the raw line that
// setting a port up makes, the modem lines and the line error counters that
// fAbortOnError watches.
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <iterator>

#include "platform/serial/CommPortImpl.h"

using namespace ventrix;

namespace {

struct Speed {
    DWORD baud;
    speed_t code;
};
constexpr Speed kSpeeds[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

DWORD baudOf(speed_t code) {
    for (const Speed& speed : kSpeeds) {
        if (speed.code == code) return speed.baud;
    }
    return 0;
}

bool speedCodeOf(DWORD baud, speed_t& code) {
    for (const Speed& speed : kSpeeds) {
        if (speed.baud == baud) {
            code = speed.code;
            return true;
        }
    }
    return false;
}

struct DataBits {
    BYTE byteSize;
    tcflag_t flag;
};
constexpr DataBits kDataBits[] = {{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}};

BYTE byteSizeOf(tcflag_t cflag) {
    for (const DataBits& bits : kDataBits) {
        if ((cflag & CSIZE) == bits.flag) return bits.byteSize;
    }
    return 8;
}

BYTE parityOf(tcflag_t cflag) {
    if ((cflag & PARENB) == 0) return NOPARITY;
    bool odd = (cflag & PARODD) != 0;
    if ((cflag & CMSPAR) != 0) return odd ? MARKPARITY : SPACEPARITY;
    return odd ? ODDPARITY : EVENPARITY;
}

bool setFlag(tcflag_t& flags, tcflag_t flag, bool on) {
    flags = on ? (flags | flag) : (flags & ~flag);
    return on;
}

// Applies the five termios fields of dcb that a Win32 port has, in cflag.
bool applyFrame(const DCB& dcb, tcflag_t& cflag) {
    tcflag_t size = 0;
    for (const DataBits& bits : kDataBits) {
        if (bits.byteSize == dcb.ByteSize) size = bits.flag;
    }
    if (size == 0 || dcb.Parity > SPACEPARITY || dcb.StopBits > TWOSTOPBITS) return false;
    cflag = (cflag & ~static_cast<tcflag_t>(CSIZE)) | size;
    setFlag(cflag, PARENB, dcb.Parity != NOPARITY);
    setFlag(cflag, PARODD, dcb.Parity == ODDPARITY || dcb.Parity == MARKPARITY);
    setFlag(cflag, CMSPAR, dcb.Parity == MARKPARITY || dcb.Parity == SPACEPARITY);
    setFlag(cflag, CSTOPB, dcb.StopBits != ONESTOPBIT);
    return true;
}

bool sameFrame(const termios& wanted, const termios& applied) {
    constexpr tcflag_t kFrame = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    return (wanted.c_cflag & kFrame) == (applied.c_cflag & kFrame) &&
           cfgetospeed(&wanted) == cfgetospeed(&applied) &&
           cfgetispeed(&wanted) == cfgetispeed(&applied);
}

// Raises or lowers one modem line when dcb asks for a level other than its own.
void driveModemLine(int fd, int line, bool raise) {
    int bits = line;
    ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &bits);
}

}  // namespace

namespace ventrix {

// Flow control (CRTSCTS, IXON, IXOFF) and the parity check stay as they were.
void MakeRaw(termios& settings) {
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                               ICRNL | IUCLC | IMAXBEL);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &=
        ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN | XCASE);
    // A Win32 port does not hang up when the carrier drops.
    settings.c_cflag |= static_cast<tcflag_t>(CREAD | CLOCAL);
    // With O_NONBLOCK an empty read then fails with EAGAIN; VMIN 0 would make
    // it return 0, which could not be told from a device that went away. The
    // read rule is timed here, never by the driver.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
}

bool MakeLineRaw(CommPort& port) {
    termios raw{};
    if (tcgetattr(port.fd, &raw) != 0) return false;
    MakeRaw(raw);
    port.changedSettings = true;  // even a refused change may have taken in part
    return tcsetattr(port.fd, TCSANOW, &raw) == 0;
}

LineErrorCount ReadLineErrorCount(const CommPort& port) {
    serial_icounter_struct counts{};
    if (ioctl(port.fd, TIOCGICOUNT, &counts) != 0) return {};
    return {true, static_cast<long long>(counts.frame) + counts.parity + counts.overrun +
                      counts.brk + counts.buf_overrun};
}

bool PortUsable(CommPort& port) {
    if (port.state == PortState::Usable && port.abortOnError && port.errorBaseline.supported &&
        ReadLineErrorCount(port).total > port.errorBaseline.total) {
        port.state = PortState::LineError;
    }
    return port.state == PortState::Usable;
}

}  // namespace ventrix

BOOL GetCommState(HANDLE hFile, DCB* lpDCB) {
    if (!IsPortHandle(hFile) || lpDCB == nullptr) return FALSE;
    termios settings{};
    if (tcgetattr(hFile->fd, &settings) != 0) return FALSE;
    DCB dcb = hFile->extras;
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = baudOf(cfgetospeed(&settings));
    dcb.fBinary = 1;
    dcb.fParity = (settings.c_iflag & INPCK) != 0;
    dcb.fOutxCtsFlow = (settings.c_cflag & CRTSCTS) != 0;
    dcb.fOutX = (settings.c_iflag & IXON) != 0;
    dcb.fInX = (settings.c_iflag & IXOFF) != 0;
    dcb.fAbortOnError = hFile->abortOnError;
    int lines = 0;
    if (ioctl(hFile->fd, TIOCMGET, &lines) == 0) {
        dcb.fDtrControl = (lines & TIOCM_DTR) ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
        dcb.fRtsControl = (lines & TIOCM_RTS) ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    }
    if (dcb.fOutxCtsFlow) dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.ByteSize = byteSizeOf(settings.c_cflag);
    dcb.Parity = parityOf(settings.c_cflag);
    dcb.StopBits = (settings.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb.XonChar = static_cast<char>(settings.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(settings.c_cc[VSTOP]);
    *lpDCB = dcb;
    return TRUE;
}

BOOL SetCommState(HANDLE hFile, DCB* lpDCB) {
    if (!IsPortHandle(hFile) || lpDCB == nullptr) return FALSE;
    const DCB& dcb = *lpDCB;
    DCB before{};
    termios settings{};
    speed_t speed = B0;
    if (!GetCommState(hFile, &before) || tcgetattr(hFile->fd, &settings) != 0 ||
        !speedCodeOf(dcb.BaudRate, speed) || !applyFrame(dcb, settings.c_cflag)) {
        return FALSE;
    }
    MakeRaw(settings);
    cfsetospeed(&settings, speed);
    cfsetispeed(&settings, speed);
    setFlag(settings.c_iflag, INPCK, dcb.fParity);
    bool rtsHandshake = dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE;
    setFlag(settings.c_cflag, CRTSCTS, rtsHandshake);
    setFlag(settings.c_iflag, IXON, dcb.fOutX);
    setFlag(settings.c_iflag, IXOFF, dcb.fInX);
    settings.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    settings.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    termios previous{};
    if (tcgetattr(hFile->fd, &previous) != 0) return FALSE;
    hFile->changedSettings = true;  // even a refused change may have taken in part
    if (tcsetattr(hFile->fd, TCSANOW, &settings) != 0) {
        return FALSE;
    }
    // tcsetattr succeeds when any one change took: read back what the driver
    // kept, and when it is not what was asked, go back to where the port was.
    termios applied{};
    if (tcgetattr(hFile->fd, &applied) != 0 || !sameFrame(settings, applied)) {
        tcsetattr(hFile->fd, TCSANOW, &previous);
        return FALSE;
    }

    if (dcb.fDtrControl != before.fDtrControl && dcb.fDtrControl != DTR_CONTROL_HANDSHAKE) {
        driveModemLine(hFile->fd, TIOCM_DTR, dcb.fDtrControl == DTR_CONTROL_ENABLE);
    }
    if (!rtsHandshake && dcb.fRtsControl != before.fRtsControl) {
        driveModemLine(hFile->fd, TIOCM_RTS, dcb.fRtsControl == RTS_CONTROL_ENABLE);
    }
    hFile->extras = dcb;
    if (dcb.fAbortOnError && !hFile->abortOnError)
        hFile->errorBaseline = ReadLineErrorCount(*hFile);
    hFile->abortOnError = dcb.fAbortOnError;
    return TRUE;
}
