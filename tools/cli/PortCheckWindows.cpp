#include "tools/cli/PortCheckWindows.h"

#include "flightlog/Utf8.h"
#include "job/OutcomeText.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/PortMap.h"

namespace ventrix {

namespace {

PortFinding deviceFinding(const WindowsPortCheckFacts& facts) {
    const std::string name = EscapedText(facts.portName);
    if (facts.listed) {
        // The system's own names, as Windows spells them.
        std::string text =
            name + " is " + facts.listed->device + " in HARDWARE\\DEVICEMAP\\SERIALCOMM";
        if (!facts.listed->friendlyName.empty()) {
            text += ", \"" + facts.listed->friendlyName + "\" in Device Manager";
        }
        return {"device", text, {}};
    }
    if (ComPortNumber(facts.portName, kLastSystemComPort) == 0) {
        return {"device", name + " is a device path: the system lists no port of that name", {}};
    }
    const OutcomeText missing = DescribePortError(PortError::Missing, facts.port);
    return {"device", name + " is not among the serial ports the system lists",
            HintLines(missing.hint)};
}

PortFinding adapterFinding(const win32::SystemPort& port) {
    if (port.usbIds.empty()) {
        return {"USB adapter", "none that Device Manager knows of for this port", {}};
    }
    std::string text;
    if (!port.manufacturer.empty()) text = port.manufacturer + " ";
    if (!port.friendlyName.empty()) text += port.friendlyName + " ";
    return {"USB adapter", text + "(" + port.usbIds + ")", {}};
}

PortFinding openFinding(const WindowsPortCheckFacts& facts) {
    if (facts.openError == PortError::None) {
        return {"open", "opens for exclusive use, as a download opens it", {}};
    }
    const OutcomeText why = DescribePortError(facts.openError, facts.port);
    return {"open", "does not open: " + why.line, HintLines(why.hint)};
}

}  // namespace

PortCheck DecideWindowsPortCheck(const WindowsPortCheckFacts& facts) {
    PortCheck check;
    check.findings.push_back(deviceFinding(facts));
    if (facts.listed) check.findings.push_back(adapterFinding(*facts.listed));
    check.findings.push_back(openFinding(facts));
    check.findings.push_back(
        facts.settings ? PortFinding{"line settings", LineSettingsText(*facts.settings), {}}
                       : PortFinding{"line settings", "not read, as the port did not open", {}});
    if (facts.logger) check.findings.push_back(LoggerFinding(facts.portName, *facts.logger));
    check.usable = facts.openError == PortError::None && (!facts.logger || facts.logger->logger);
    return check;
}

WindowsPortCheckFacts GatherWindowsPortCheckFacts(const std::string& portName, bool probe) {
    WindowsPortCheckFacts facts;
    facts.portName = portName;
    for (win32::SystemPort& port : win32::ListSystemPorts()) {
        if (port.name == CanonicalPortName(portName)) facts.listed = std::move(port);
    }
    // From COM10 up a port opens only by its device path, "\\.\COMn".
    const std::string path = ResolvePortName(portName).value_or(portName);
    HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        facts.openError = static_cast<PortError>(GetLastError());
    } else {
        DCB settings;
        if (GetCommState(port, &settings)) facts.settings = settings;
        CloseHandle(port);
    }
    // Why it did not open, or, for a port the system does not list, its ports.
    const PortError why = facts.openError != PortError::None ? facts.openError
                          : facts.listed                     ? PortError::None
                                                             : PortError::Missing;
    facts.port = GatherPortFacts(portName, why);
    if (probe)
        facts.logger = facts.openError == PortError::None ? AskForLogger(portName) : LoggerAnswer{};
    return facts;
}

}  // namespace ventrix
