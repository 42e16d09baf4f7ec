#include "tests/support/CookedLine.h"

#include <fcntl.h>
#include <unistd.h>

namespace ventrix {

CookedLine::CookedLine(const std::string& device) {
    fd_ = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0 || tcgetattr(fd_, &set_) != 0) {
        close();
        return;
    }
    set_.c_iflag |= ICRNL | IXON;
    set_.c_oflag |= OPOST | ONLCR;
    set_.c_lflag |= ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    set_.c_cflag = (set_.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7 | PARENB;
    cfsetispeed(&set_, B9600);
    cfsetospeed(&set_, B9600);
    if (tcsetattr(fd_, TCSANOW, &set_) != 0 || tcgetattr(fd_, &set_) != 0) close();
}

CookedLine::~CookedLine() { close(); }

void CookedLine::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

termios CookedLine::now() const {
    termios settings{};
    tcgetattr(fd_, &settings);
    return settings;
}

bool SameTerminalSettings(const termios& a, const termios& b) {
    for (int i = 0; i < NCCS; ++i) {
        if (a.c_cc[i] != b.c_cc[i]) return false;
    }
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace ventrix
