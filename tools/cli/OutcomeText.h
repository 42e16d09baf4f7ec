// The last line of a download or a conversion: which file was written, or
// exactly why none was.
#pragma once

#include <cstddef>
#include <string>

#include "job/Download.h"

struct OutcomeText {
    std::string line;  // one line, without its line feed
    std::string hint;  // advice on what to do, or empty
};

// For a download from portName (as the user wrote it) into outputDirectory.
OutcomeText DescribeDownload(const DownloadReport& report, const std::string& portName,
                             const std::string& outputDirectory);

// For stored bytes decoded and written (a download's last step, or a
// conversion of saved bytes): source names the byteCount bytes.
OutcomeText DescribeDecoding(const SavedLog& saved, std::size_t byteCount,
                             const std::string& source, const std::string& outputDirectory);

// text with control characters, quotes, backslashes and non-ASCII bytes written
// as C escapes, so that a header taken from the line shows what it holds.
std::string EscapedText(const std::string& text);
