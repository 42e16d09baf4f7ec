// Finds the job's commands in the bytes that arrive from the line.
//
// A sentence runs from "$" to the two checksum digits after "*", so it is
// found whatever line breaks (the job's "\n\r", none, or any other) surround
// it and however the bytes are split between reads.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ventrix::logger {

enum class Command { Ping, GetLog, Unknown };

struct Sentence {
    Command command = Command::Unknown;
    std::string text;  // as received, from "$" on
};

class CommandScanner {
  public:
    std::vector<Sentence> feed(const char* bytes, std::size_t count);
    // Forgets a sentence begun but not finished.
    void reset();

  private:
    void take(char c, std::vector<Sentence>& found);
    void finish(std::vector<Sentence>& found);

    std::string current_;
    bool inSentence_ = false;
    int checksumLeft_ = -1;  // digits still due after "*"; -1 before the "*"
};

}  // namespace ventrix::logger
