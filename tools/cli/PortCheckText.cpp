// What "ports --check" says on every system: the line settings as found, the
// logger's answer, and the lines of the findings with the verdict last.
#include <algorithm>
#include <iterator>

#include "flightlog/Utf8.h"
#include "job/OutcomeText.h"
#include "job/Protocol.h"
#include "tools/cli/PortCheck.h"

namespace ventrix {

namespace {

// What each DCB value of parity and stop bits is called in "8N1".
constexpr char kParityLetters[] = "NOEMS";
constexpr const char* kStopBitTexts[] = {"1", "1.5", "2"};

}  // namespace

std::string LineSettingsText(const DCB& dcb) {
    std::string text = std::to_string(dcb.BaudRate) + " bit/s, " + std::to_string(dcb.ByteSize);
    text += dcb.Parity < sizeof kParityLetters - 1 ? kParityLetters[dcb.Parity] : '?';
    text += dcb.StopBits < std::size(kStopBitTexts) ? kStopBitTexts[dcb.StopBits] : "?";
    if (dcb.fOutxCtsFlow) text += ", RTS/CTS flow control";
    if (dcb.fOutX || dcb.fInX) text += ", XON/XOFF flow control";
    static_assert(kParity == NOPARITY && kStopBits == ONESTOPBIT, "a download's line is 8N1");
    return text + " (as found; a download sets " + std::to_string(kBaudRate) + " bit/s, " +
           std::to_string(kByteSize) + "N1 and puts these back after)";
}

PortFinding LoggerFinding(const std::string& portName, const LoggerAnswer& answer) {
    if (!answer.opened) return {"logger", "not asked, as the port did not open", {}};
    if (answer.logger) return {"logger", LoggerAnswerText(answer), {}};
    return {"logger", LoggerAnswerText(answer), {NoReplyHint(portName)}};
}

std::vector<std::string> FormatPortCheck(const PortCheck& check, const std::string& portName) {
    std::vector<std::string> lines;
    std::vector<std::string> given;
    for (const PortFinding& finding : check.findings) {
        lines.push_back(finding.what + ": " + finding.text);
        for (const std::string& hint : finding.hints) {
            if (std::find(given.begin(), given.end(), hint) != given.end()) continue;
            given.push_back(hint);
            lines.push_back("  hint: " + hint);
        }
    }
    const std::string name = EscapedText(portName);
    lines.push_back(check.usable ? name + " can be used for a download"
                                 : name + " cannot be used for a download");
    return lines;
}

}  // namespace ventrix
