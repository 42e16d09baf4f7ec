#include "tools/serve/ConnectionStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/system/System.h"
#include "tools/serve/BookPages.h"
#include "tools/serve/ServeJson.h"

namespace ventrix::serve {

namespace {

constexpr std::size_t kLineStartKept = 16;
constexpr const char* kTooLargeWords = "the request's headers are too many or too long";

std::uintptr_t handleOf(socket_t socket) { return static_cast<std::uintptr_t>(socket); }

}  // namespace

ConnectionStream::ConnectionStream(socket_t socket, int readTimeoutMs, int writeTimeoutMs)
    : socket_(socket), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

bool ConnectionStream::is_readable() const {
    return !refused_ && (start_ < end_ || SocketReadable(handleOf(socket_), readTimeoutMs_));
}

bool ConnectionStream::is_writable() const {
    return SocketWritable(handleOf(socket_), writeTimeoutMs_);
}

bool ConnectionStream::fill() {
    const long got =
        ReceiveFromSocket(handleOf(socket_), buffer_.data(), buffer_.size(), readTimeoutMs_);
    if (got <= 0) return false;
    start_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (refused_) return -1;
    if (start_ == end_ && !fill()) return -1;
    const std::size_t n = std::min(size, end_ - start_);
    if (inHead_ && !watchHead(buffer_.data() + start_, n)) {
        answerHeadTooLarge();
        return -1;
    }
    std::memcpy(ptr, buffer_.data() + start_, n);
    start_ += n;
    return static_cast<ssize_t>(n);
}

bool ConnectionStream::watchHead(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size && inHead_; ++i) {
        const char c = data[i];
        ++headBytes_;
        if (lineStart_.size() < kLineStartKept && headLines_ == 0) lineStart_ += c;
        if (c == '\n') {
            ++headLines_;
            if (++lineEnds_ == 2) inHead_ = false;  // the empty line ends the head
        } else if (c != '\r') {
            lineEnds_ = 0;
        }
    }
    // The request line and the empty line come on top of the header lines.
    return headBytes_ <= kLargestHead && headLines_ <= kMostHeaderLines + 2;
}

void ConnectionStream::answerHeadTooLarge() {
    refused_ = true;
    const bool api = lineStart_.find(" /api/") != std::string::npos;
    const std::string body =
        api ? ErrorJson(kTooLargeWords) : MessagePage("Refused", kTooLargeWords).Bytes();
    const std::string answer =
        "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: " +
        std::string(api ? "application/json" : "text/html; charset=utf-8") +
        "\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\nConnection: "
        "close\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    SendToSocket(handleOf(socket_), answer.data(), answer.size(), writeTimeoutMs_);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (refused_) return static_cast<ssize_t>(size);  // answered already
    std::size_t sent = 0;
    while (sent < size) {
        const long n = SendToSocket(handleOf(socket_), ptr + sent, size - sent, writeTimeoutMs_);
        if (n <= 0) return sent > 0 ? static_cast<ssize_t>(sent) : -1;
        sent += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(sent);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    SocketEndpoint(handleOf(socket_), true, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    SocketEndpoint(handleOf(socket_), false, ip, port);
}

}  // namespace ventrix::serve
