#include "tools/cli/PortCheck.h"

#include <algorithm>
#include <cstdio>

#include "flightlog/Utf8.h"
#include "job/OutcomeText.h"
#include "job/Protocol.h"
#include "platform/serial/PortMap.h"

namespace ventrix {

namespace {

std::string joined(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + EscapedText(name);
    return text;
}

// The devices there instead, and how to map one; only a COMn name is mapped.
std::vector<std::string> otherDevices(const PortCheckFacts& facts) {
    if (ComPortNumber(facts.portName) == 0) return {};
    return OtherDevicesText(facts.otherDevices, CanonicalPortName(facts.portName),
                            facts.port.portMapDirectory);
}

PortFinding portMapFinding(const PortCheckFacts& facts) {
    const ventrix::PortFacts& port = facts.port;
    PortFinding finding{"port map", {}, {}};
    if (ComPortNumber(facts.portName) == 0) {
        finding.text = EscapedText(facts.portName) + " is a device path: no port map entry counts";
    } else if (!facts.fromPortMap) {
        finding.text = facts.portName + " has no entry in " + EscapedText(port.portMapDirectory) +
                       ", so it opens " + EscapedText(port.device);
    } else {
        finding.text = "the entry " + EscapedText(port.device);
        if (!port.linkTarget.empty()) finding.text += " points at " + EscapedText(port.linkTarget);
    }
    if (std::string wrong = LinkTargetText(port); !wrong.empty()) {
        finding.text = wrong;
        finding.hints = otherDevices(facts);
    }
    return finding;
}

std::string modeText(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

PortFinding deviceFinding(const PortCheckFacts& facts) {
    if (!facts.exists) {
        // Where the entry points is the device that is missing.
        const std::string device =
            EscapedText(facts.port.linkTarget.empty() ? facts.port.device : facts.port.linkTarget);
        std::vector<std::string> hints{"check that the logger is plugged in"};
        for (std::string& line : otherDevices(facts)) hints.push_back(std::move(line));
        return {"device", device + " is not there", hints};
    }
    std::string text = EscapedText(facts.port.realDevice);
    if (facts.openError == PortError::NotATty) {
        // A port map entry that points astray has its advice on the entry's line.
        if (facts.port.linkKind != ventrix::LinkTargetKind::None) {
            return {"device", text + " is not a serial device", {}};
        }
        return {"device", text + " is not a serial device", {"name the logger's serial device"}};
    }
    if (facts.pseudoTerminal) return {"device", text + ": a pseudo-terminal", {}};
    text += facts.driver.empty() ? ": no driver known" : ": driver " + EscapedText(facts.driver);
    text +=
        facts.usb ? ", USB adapter " + EscapedText(DescribeUsbInfo(*facts.usb)) : ", not on USB";
    return {"device", text, {}};
}

PortFinding rightsFinding(const PortCheckFacts& facts) {
    const ventrix::DeviceRights& rights = facts.port.rights;
    if (!rights.known) return {"rights", "not known", {}};
    PortFinding finding{"rights",
                        "owner " + EscapedText(rights.owner) + ", group \"" +
                            EscapedText(rights.group) + "\", mode " + modeText(rights.mode),
                        {}};
    if (facts.openError == PortError::PermissionDenied) {
        OutcomeText why = DescribePortError(PortError::PermissionDenied, facts.port);
        finding.text += "; " + why.line;
        finding.hints = HintLines(why.hint);
    }
    return finding;
}

PortFinding groupsFinding(const ventrix::DeviceRights& rights) {
    if (!rights.known) return {"groups", "not known", {}};
    return {"groups",
            EscapedText(rights.user) + " is in " + joined(rights.groupList) +
                " by the system's group list, and in " + joined(rights.loginGroups) +
                " in this login",
            {}};
}

PortFinding lockFinding(const PortCheckFacts& facts) {
    if (facts.lockFile.empty()) return {"lock file", "none is kept for a device outside /dev", {}};
    if (facts.port.lockHolder) {
        OutcomeText held = DescribePortError(PortError::HeldByLockFile, facts.port);
        return {"lock file", held.line, HintLines(held.hint)};
    }
    const std::string file = EscapedText(facts.lockFile);
    if (facts.lockFileThere) {
        return {
            "lock file", file + " names a process that has ended: opening the port removes it", {}};
    }
    return {"lock file", file + ": none", {}};
}

PortFinding holdersFinding(const PortCheckFacts& facts) {
    if (facts.port.holders.empty()) {
        return {"other programs", "none has the device open, as far as this user can see", {}};
    }
    OutcomeText held = DescribePortError(PortError::HeldByProcess, facts.port);
    return {"other programs", held.line, HintLines(held.hint)};
}

PortFinding openFinding(const PortCheckFacts& facts) {
    if (facts.openError == PortError::None) {
        return {"open", "opens for exclusive use, as a download opens it", {}};
    }
    OutcomeText why = DescribePortError(facts.openError, facts.port);
    return {"open", std::string("does not open: ") + PortErrorText(facts.openError),
            HintLines(why.hint)};
}

PortFinding settingsFinding(const PortCheckFacts& facts) {
    if (!facts.settings) return {"line settings", "not read, as the port did not open", {}};
    return {"line settings", LineSettingsText(*facts.settings), {}};
}

}  // namespace

PortCheck DecidePortCheck(const PortCheckFacts& facts) {
    PortCheck check;
    check.findings.push_back(portMapFinding(facts));
    check.findings.push_back(deviceFinding(facts));
    if (facts.exists) {
        check.findings.push_back(rightsFinding(facts));
        check.findings.push_back(groupsFinding(facts.port.rights));
        // What is no terminal has no lock file, holders or line settings.
        const bool terminal = facts.openError != PortError::NotATty;
        if (terminal) check.findings.push_back(lockFinding(facts));
        if (terminal) check.findings.push_back(holdersFinding(facts));
        check.findings.push_back(openFinding(facts));
        if (terminal) check.findings.push_back(settingsFinding(facts));
        if (facts.logger) check.findings.push_back(LoggerFinding(facts.portName, *facts.logger));
    }
    check.usable = facts.exists && facts.openError == PortError::None &&
                   (!facts.logger || facts.logger->logger);
    return check;
}

}  // namespace ventrix
