// How ventrix-cli reads the words after a command name, for every command:
// options as "--name", "--name=value" or "--name value", "--" ending them,
// and everything else an operand. What each option means is the caller's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ventrix {

// What a command's words came to.
enum class Reading { Run, Help, BadUsage };

class ArgumentReader {
  public:
    explicit ArgumentReader(std::vector<std::string_view> args) : args_(std::move(args)) {}

    // Calls onOption(name) for each option in turn, with its "=value" (if
    // any) for Value and NoValue to take, and collects the operands. Stops
    // when onOption returns false; returns whether it went through them all.
    template <typename OnOption>
    bool ReadAll(OnOption onOption) {
        bool optionsEnded = false;
        for (index_ = 0; index_ < args_.size(); ++index_) {
            const std::string_view arg = args_[index_];
            if (optionsEnded || !arg.starts_with("-") || arg == "-") {
                operands_.push_back(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else {
                const std::size_t equals = arg.find('=');
                inlineValue_.reset();
                if (equals != std::string_view::npos) inlineValue_ = arg.substr(equals + 1);
                if (!onOption(arg.substr(0, equals))) return false;
            }
        }
        return true;
    }

    // The whole reading of a command's words: each option through onOption
    // until -h or --help (Help), then the operands through takeOperands
    // (bool(const std::vector<std::string_view>&)). Run when both went
    // through, else BadUsage, with the reason in Error().
    template <typename OnOption, typename TakeOperands>
    Reading Read(OnOption onOption, TakeOperands takeOperands) {
        bool help = false;
        const bool read = ReadAll([&](std::string_view name) {
            if (name != "--help" && name != "-h") return onOption(name);
            help = NoValue(name);
            return false;
        });
        if (help) return Reading::Help;
        return read && takeOperands(operands_) ? Reading::Run : Reading::BadUsage;
    }

    const std::vector<std::string_view>& Operands() const { return operands_; }

    // The current option takes no value: false (and the error) when it has one.
    bool NoValue(std::string_view name);
    // The current option's value, after "=" or as the next word, never empty.
    bool Value(std::string_view name, std::string& target);
    // As Value, where an empty value means something (it clears).
    bool ValueOrEmpty(std::string_view name, std::string& target);
    // Whether the current option came with "=value".
    bool HasInlineValue() const { return inlineValue_.has_value(); }

    // Records message as the reason the words are wrong usage; returns false.
    bool Fail(std::string message);
    const std::string& Error() const { return error_; }

  private:
    std::vector<std::string_view> args_;
    std::size_t index_ = 0;
    std::optional<std::string_view> inlineValue_;
    std::vector<std::string_view> operands_;
    std::string error_;
};

}  // namespace ventrix
