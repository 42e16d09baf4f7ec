#include "tools/logger/LineWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ventrix::logger {

namespace {

// Bytes per wake-up at line speed: about 0.7 ms of line time.
constexpr std::size_t kChunk = 8;

}  // namespace

void LineWriter::enqueue(std::vector<Burst> bursts, Clock::time_point now) {
    if (queue_.empty()) lineFreeAt_ = std::max(lineFreeAt_, now);
    for (Burst& b : bursts) queue_.push_back(std::move(b));
}

void LineWriter::discard() {
    queue_.clear();
    started_ = false;
    blocked_ = false;
    sent_ = 0;
}

void LineWriter::start() {
    // A pause is part of the fault being imitated, so it holds at full speed too.
    origin_ = lineFreeAt_ + queue_.front().pauseBefore;
    firstByte_ = origin_;
    started_ = true;
    sent_ = 0;
}

std::size_t LineWriter::dueCount(Clock::time_point now) const {
    std::size_t size = queue_.front().bytes.size();
    if (now < origin_) return 0;
    if (fullSpeed_) return size;
    auto due = static_cast<std::size_t>((now - origin_) / kByteTime) + 1;
    return std::min(due, size);
}

WriteResult LineWriter::run(Clock::time_point now) {
    WriteResult result;
    while (!queue_.empty() && !blocked_) {
        if (!started_) start();
        if (!writeDue(now, result.error)) break;
        if (sent_ < queue_.front().bytes.size()) break;
        lineFreeAt_ = fullSpeed_ ? now : origin_ + kByteTime * static_cast<long>(sent_);
        auto took = std::chrono::duration_cast<std::chrono::microseconds>(now - firstByte_);
        result.sent.push_back({std::move(queue_.front()), took});
        queue_.pop_front();
        started_ = false;
        if (result.sent.back().burst.hangUpAfter) {
            queue_.clear();
            break;
        }
    }
    return result;
}

// Writes the head burst's due bytes; false when the line failed.
bool LineWriter::writeDue(Clock::time_point now, int& error) {
    const std::string& bytes = queue_.front().bytes;
    std::size_t due = dueCount(now);
    if (due <= sent_) return true;
    ssize_t n = write(fd_, bytes.data() + sent_, due - sent_);
    if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) {
            blocked_ = errno == EAGAIN;
            return true;
        }
        error = errno;
        return false;
    }
    if (sent_ == 0) firstByte_ = now;
    sent_ += static_cast<std::size_t>(n);
    if (sent_ < due) blocked_ = true;
    return true;
}

void LineWriter::writable(Clock::time_point now) {
    blocked_ = false;
    // Forget the time lost waiting: the next byte is due now, not a backlog.
    if (started_ && !fullSpeed_) origin_ = now - kByteTime * static_cast<long>(sent_);
}

std::optional<Clock::time_point> LineWriter::nextWake() const {
    if (queue_.empty() || blocked_) return std::nullopt;
    if (!started_) return lineFreeAt_ + queue_.front().pauseBefore;
    if (fullSpeed_) return origin_;
    std::size_t last = std::min(sent_ + kChunk, queue_.front().bytes.size()) - 1;
    return origin_ + kByteTime * static_cast<long>(last);
}

}  // namespace ventrix::logger
