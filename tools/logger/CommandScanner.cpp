#include "tools/logger/CommandScanner.h"

namespace ventrix::logger {

namespace {

constexpr char kPing[] = "$PING*10";
constexpr char kGetLog[] = "$GETLOG*12";
// NMEA 0183 allows 82 characters to a sentence; anything longer is noise.
constexpr std::size_t kLongestSentence = 82;

Command classify(const std::string& text) {
    if (text == kPing) return Command::Ping;
    if (text == kGetLog) return Command::GetLog;
    return Command::Unknown;
}

}  // namespace

std::vector<Sentence> CommandScanner::feed(const char* bytes, std::size_t count) {
    std::vector<Sentence> found;
    for (std::size_t i = 0; i < count; ++i) take(bytes[i], found);
    return found;
}

void CommandScanner::reset() {
    current_.clear();
    inSentence_ = false;
    checksumLeft_ = -1;
}

void CommandScanner::take(char c, std::vector<Sentence>& found) {
    if (c == '$') {
        // A new sentence ends one that never got its checksum.
        if (inSentence_) finish(found);
        inSentence_ = true;
        current_.assign(1, '$');
        return;
    }
    if (!inSentence_) return;
    if (c == '\r' || c == '\n') {
        finish(found);
        return;
    }
    current_.push_back(c);
    if (checksumLeft_ > 0 && --checksumLeft_ == 0)
        finish(found);
    else if (checksumLeft_ < 0 && c == '*')
        checksumLeft_ = 2;
    else if (current_.size() > kLongestSentence)
        finish(found);
}

void CommandScanner::finish(std::vector<Sentence>& found) {
    found.push_back({classify(current_), current_});
    reset();
}

}  // namespace ventrix::logger
