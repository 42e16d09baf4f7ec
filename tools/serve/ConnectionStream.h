// One connection of this user's, as the server reads and writes it: through
// a buffer, each wait bounded by the read and write timeouts, and the head
// of its request bounded too. A head of more than kMostHeaderLines lines or
// kLargestHead bytes is answered 431 here, before more of it is kept, and
// the connection ends.
#pragma once

#include <httplib.h>

#include <array>
#include <cstddef>
#include <string>

namespace ventrix::serve {

inline constexpr std::size_t kMostHeaderLines = 100;
inline constexpr std::size_t kLargestHead = 64 << 10;

class ConnectionStream : public httplib::Stream {
  public:
    ConnectionStream(socket_t socket, int readTimeoutMs, int writeTimeoutMs);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

  private:
    bool fill();
    // False once the head is larger than it may be; then 431 is answered.
    bool watchHead(const char* data, std::size_t size);
    void answerHeadTooLarge();

    socket_t socket_;
    int readTimeoutMs_;
    int writeTimeoutMs_;
    std::array<char, 4096> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool inHead_ = true;
    std::size_t headBytes_ = 0;
    std::size_t headLines_ = 0;
    std::string lineStart_;  // the request line's first bytes, for the answer's kind
    int lineEnds_ = 0;       // "\r\n" seen at the head's end: two end it
    bool refused_ = false;
};

}  // namespace ventrix::serve
