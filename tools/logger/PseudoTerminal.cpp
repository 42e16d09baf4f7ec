#include "tools/logger/PseudoTerminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ventrix::logger {

namespace {

std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string PseudoTerminal::open() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return failure("posix_openpt");
    if (grantpt(master_) != 0) return failure("grantpt");
    if (unlockpt(master_) != 0) return failure("unlockpt");
    char path[128];
    if (ptsname_r(master_, path, sizeof path) != 0) return failure("ptsname_r");
    slavePath_ = path;
    slave_ = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) return failure(path);
    termios settings{};
    if (tcgetattr(slave_, &settings) != 0) return failure("tcgetattr");
    cfmakeraw(&settings);
    cfsetispeed(&settings, B115200);
    cfsetospeed(&settings, B115200);
    if (tcsetattr(slave_, TCSANOW, &settings) != 0) return failure("tcsetattr");
    int flags = fcntl(master_, F_GETFL);
    if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) return failure("fcntl");
    if (fcntl(master_, F_SETFD, FD_CLOEXEC) != 0) return failure("fcntl");
    return {};
}

void PseudoTerminal::close() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
}

}  // namespace ventrix::logger
