#include "tools/cli/ArgumentReader.h"

namespace ventrix {

bool ArgumentReader::NoValue(std::string_view name) {
    if (inlineValue_) return Fail(std::string(name) + " takes no value");
    return true;
}

bool ArgumentReader::Value(std::string_view name, std::string& target) {
    std::string_view text;
    if (inlineValue_) {
        text = *inlineValue_;
    } else if (index_ + 1 < args_.size()) {
        text = args_[++index_];
    } else {
        return Fail(std::string(name) + " needs a value");
    }
    if (text.empty()) return Fail(std::string(name) + " needs a non-empty value");
    target = text;
    return true;
}

bool ArgumentReader::ValueOrEmpty(std::string_view name, std::string& target) {
    if (inlineValue_) {
        target = *inlineValue_;
    } else if (index_ + 1 < args_.size()) {
        target = args_[++index_];
    } else {
        return Fail(std::string(name) + " needs a value");
    }
    return true;
}

bool ArgumentReader::Fail(std::string message) {
    error_ = std::move(message);
    return false;
}

}  // namespace ventrix
