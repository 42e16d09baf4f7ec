#include "tools/cli/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/console/Console.h"
#include "platform/serial/PortMap.h"
#include "tools/cli/ArgumentReader.h"
#include "tools/cli/BookCommand.h"
#include "tools/cli/ConvertCommand.h"
#include "tools/cli/DownloadCommand.h"
#include "tools/cli/PortsCommand.h"
#include "ventrix/Version.h"

namespace ventrix {

namespace {

// The first backup of a file, as the help texts name it (BackupName in
// flightlog/WholeFileNames.h): Windows keeps the ending last.
#ifdef _WIN32
#define KML_BACKUP "<header>~.kml"
#define RAW_BACKUP "its backup (capture~.raw for\n                    capture.raw)"
#else
#define KML_BACKUP "NAME~"
#define RAW_BACKUP "FILE~"
#endif

const char kToolUsage[] =
    "Usage: ventrix-cli COMMAND [options]\n"
    "Downloads a flight from the position logger and saves it as a KML file,\n"
    "without a window.\n"
    "\n"
    "Commands:\n"
    "  download PORT    download the flight on PORT (" VENTRIX_COM_PORT_RANGE
    ", or a device path)\n"
    "  convert FILE     decode a saved raw log into its KML file\n"
#ifdef _WIN32
    "  ports            list the system's serial ports and whether each opens;\n"
    "                   with --check PORT, everything about one port;\n"
#else
    "  ports            list " VENTRIX_COM_PORT_RANGE
    ": the device of each and whether it opens;\n"
    "                   with --check PORT, everything about one port;\n"
#endif
    "                   with --probe, which one answers as a logger\n"
    "  book COMMAND     the flight book: add, list, show, export, remove flights\n"
    "\n"
    "  -h, --help       show this text; COMMAND --help shows a command's options\n"
    "  --version        show the version\n"
    "\n"
    "Exit status: 0 when a KML file was written from a complete log (ports: listed),\n"
    "1 when none was, 2 on wrong usage, 3 when a KML file was written from an\n"
    "incomplete log (no end line) or from the last reply to PING, 130 or 143 when\n"
    "stopped by Ctrl-C or SIGTERM.\n";

const char kDownloadUsage[] =
    "Usage: ventrix-cli download PORT [options]\n"
    "Downloads the flight from the logger on PORT and writes it as <header>.kml.\n"
// Which device a port name opens is each system's own: the port map on Linux,
// the system's COM ports on Windows.
#ifdef _WIN32
    "PORT is " VENTRIX_COM_PORT_RANGE
    ", the system's own serial port of that name (see\n"
    "\"ventrix-cli ports\"), or a device path such as \\\\.\\COM3.\n"
#else
    "PORT is " VENTRIX_COM_PORT_RANGE
    ", looked up in the port map (see \"ventrix-cli ports\"),\n"
    "or a device path such as /dev/ttyUSB0.\n"
#endif
    "\n"
    "  --output-dir DIR  write the KML file into DIR (default: the current directory)\n"
    "  --raw FILE        also save the received bytes to FILE, exactly as received,\n"
    "                    whether or not they decode into a flight; an existing FILE\n"
    "                    is first kept as " RAW_BACKUP
    " when the bytes lack the log's end\n"
    "                    line. FILE may not be a folder, nor a .kml file in the\n"
    "                    folder the KML file is written into\n"
    "  --until-end       end the transfer as soon as the log's end line has arrived,\n"
    "                    instead of making all 101 reads (about two minutes); the KML\n"
    "                    file is the same\n"
    "  --book            also add the flight to the flight book (see \"ventrix-cli\n"
    "                    book --help\"); --book=FILE adds it to the book FILE\n"
    "  --glider NAME     with --book: the glider flown, kept with the flight\n"
    "  -h, --help        show this text\n"
    "\n"
    "Progress goes to standard error: a bar on a terminal, one line per phase\n"
    "otherwise. The last line says which file was written, or why none was.\n"
    "A log that lacks its end line (the line went away, the logger stopped, the\n"
    "buffer filled) still gives its KML file, but an existing file of that name\n"
    "is first kept as " KML_BACKUP
    ". Ctrl-C or SIGTERM stops at once: the bytes received\n"
    "so far are saved with --raw, and no KML file is written.\n"
    "Exit status: 0 when the KML file was written from a complete log (and the\n"
    "raw bytes saved), 3 when from an incomplete log or from the last reply to\n"
    "PING of a logger that never accepted it, 1 when none was, 2 on wrong usage,\n"
    "130 when stopped by Ctrl-C, 143 by SIGTERM.\n";

const char kConvertUsage[] =
    "Usage: ventrix-cli convert FILE [options]\n"
    "Decodes FILE, the bytes of a download saved with --raw, into its KML file,\n"
    "as the download would have. Only the first 10000 bytes count, as in a download.\n"
    "\n"
    "  --output-dir DIR  write the KML file into DIR (default: the current directory)\n"
    "  -h, --help        show this text\n"
    "\n"
    "FILE must be a regular file. When it lacks the log's end line, an existing\n"
    "KML file of that name is first kept as " KML_BACKUP
    ".\n"
    "Exit status: 0 when the KML file was written from a complete log, 3 when from\n"
    "an incomplete one, 1 when none was, 2 on wrong usage.\n";

const char kPortsUsage[] =
#ifdef _WIN32
    "Usage: ventrix-cli ports [--check PORT] [--probe]\n"
    "Lists the serial ports the system knows (HARDWARE\\DEVICEMAP\\SERIALCOMM), in\n"
    "number order: the driver's device of each, whether it opens, why not, and\n"
    "the name Device Manager gives it.\n"
#else
    "Usage: ventrix-cli ports [--check PORT] [--probe]\n"
    "Lists " VENTRIX_COM_PORT_RANGE
    ": the device each stands for (from the port map folder, or\n"
    "the default COM1-4 /dev/ttyS0-3, COM5-12 /dev/ttyUSB0-7, COM13-16 /dev/ttyACM0-3),\n"
    "whether it exists and opens, why not, and for USB adapters their maker,\n"
    "product and serial number.\n"
#endif
    "Nothing is sent to any port, and each port is left with the settings it had.\n"
    "\n"
#ifdef _WIN32
    "  --check PORT      say everything about PORT alone (" VENTRIX_COM_PORT_RANGE
    " or a device\n"
    "                    path), a finding on each line with a hint where something\n"
    "                    is wrong: the system's device of the port and its USB\n"
    "                    adapter where Windows knows it, whether it opens or another\n"
    "                    program has it, and its line settings (read, never changed)\n"
#else
    "  --check PORT      say everything about PORT alone (" VENTRIX_COM_PORT_RANGE
    " or a device\n"
    "                    path), a finding on each line with a hint where something\n"
    "                    is wrong: its port map entry, the device, its driver and\n"
    "                    USB adapter, its owner, group and mode and your groups, its\n"
    "                    lock file, the other programs that have it open, whether it\n"
    "                    opens and its line settings (read, never changed)\n"
#endif
    "  --probe           also send one PING to each port that opens and read one\n"
    "                    reply, as a download begins, to find the logger (up to\n"
    "                    about two seconds for each port that stays silent)\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 once listed, 2 on wrong usage. With --check: 0 when a download\n"
    "can use PORT (with --probe: and the logger answers on it), 1 when not.\n";

// The options and operands of one subcommand, after its name.
class SubcommandParser {
  public:
    SubcommandParser(CliCommand command, const std::vector<std::string>& args)
        : reader_({args.begin(), args.end()}) {
        result_.command = command;
        result_.options.command = command;
    }

    CliCommandLine run() {
        result_.action =
            ActionOf(reader_.Read([this](std::string_view name) { return option(name); },
                                  [this](const auto& operands) { return takeOperands(operands); }));
        if (result_.action == CliAction::BadUsage) result_.error = reader_.Error();
        return result_;
    }

  private:
    // False to stop reading: at --help, or at wrong usage.
    bool option(std::string_view name) {
        CliOptions& o = result_.options;
        const bool download = o.command == CliCommand::Download;
        const bool writesKml = download || o.command == CliCommand::Convert;
        if (name == "--output-dir" && writesKml) return reader_.Value(name, o.outputDirectory);
        if (name == "--raw" && download) return reader_.Value(name, o.rawFile);
        if (name == "--book" && download) {
            o.addToBook = true;
            return !reader_.HasInlineValue() || reader_.Value(name, o.book);
        }
        if (name == "--glider" && download) return reader_.Value(name, o.glider);
        if (name == "--until-end" && download) {
            o.untilEnd = true;
            return reader_.NoValue(name);
        }
        if (name == "--check" && o.command == CliCommand::Ports) {
            return reader_.Value(name, o.checkPort) && knownPort(o.checkPort);
        }
        if (name == "--probe" && o.command == CliCommand::Ports) {
            o.probe = true;
            return reader_.NoValue(name);
        }
        return reader_.Fail("unknown option " + std::string(name));
    }

    bool takeOperands(const std::vector<std::string_view>& operands) {
        CliOptions& o = result_.options;
        if (o.command == CliCommand::Ports) {
            if (!operands.empty()) {
                return reader_.Fail("ports takes no argument (for one port: ports --check " +
                                    std::string(operands[0]) + ")");
            }
            return true;
        }
        const char* what = o.command == CliCommand::Download ? "PORT" : "FILE";
        if (operands.empty()) return reader_.Fail(std::string("missing ") + what);
        if (operands.size() > 1) {
            return reader_.Fail("unexpected argument " + std::string(operands[1]));
        }
        if (o.command == CliCommand::Convert) {
            o.file = operands[0];
            return true;
        }
        o.port = std::string(operands[0]);
        return knownPort(o.port);
    }

    // Makes port a name as messages show it; false (wrong usage) when it names no port.
    bool knownPort(std::string& port) {
        port = CanonicalPortName(port);
        if (!ResolvePortName(port)) {
            return reader_.Fail("no such port \"" + port +
                                "\": use " VENTRIX_COM_PORT_RANGE " or a device path");
        }
        return true;
    }

    ventrix::ArgumentReader reader_;
    CliCommandLine result_;
};

int runCommand(CliCommand command, const std::vector<std::string>& args, std::FILE* out,
               std::FILE* err);

template <CliCommand command>
int runCommandOf(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    return runCommand(command, args, out, err);
}

// Every command of ventrix-cli: the name typed after "ventrix-cli", its help
// text and what runs it with the words after the name. The book's commands
// have their own table of subcommands.
struct ToolCommand {
    std::string_view name;
    const char* usage;
    int (*run)(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
    std::optional<CliCommand> command;  // none for "book"
};

// clang-format off
const ToolCommand kCommands[] = {
    {"download", kDownloadUsage, runCommandOf<CliCommand::Download>, CliCommand::Download},
    {"convert",  kConvertUsage,  runCommandOf<CliCommand::Convert>,  CliCommand::Convert},
    {"ports",    kPortsUsage,    runCommandOf<CliCommand::Ports>,    CliCommand::Ports},
    {"book",     nullptr,        RunBookCommandLine,                 std::nullopt},
};
// clang-format on

const ToolCommand* commandNamed(std::string_view name) {
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [name](const ToolCommand& c) { return c.name == name; });
    return found == std::end(kCommands) ? nullptr : found;
}

const ToolCommand& entryOf(CliCommand command) {
    return *std::find_if(std::begin(kCommands), std::end(kCommands),
                         [command](const ToolCommand& c) { return c.command == command; });
}

int runCommand(CliCommand command, const std::vector<std::string>& args, std::FILE* out,
               std::FILE* err) {
    const CliCommandLine commandLine = ParseCliCommandLine(command, args);
    switch (commandLine.action) {
        case CliAction::Help:
            ventrix::WriteText(out, entryOf(command).usage);
            return kExitWritten;
        case CliAction::BadUsage:
            PrintUsageError(err, CliProgramName(command), commandLine.error);
            return kExitBadUsage;
        case CliAction::Version:
        case CliAction::Run:
            break;
    }
    const CliOptions& options = commandLine.options;
    switch (command) {
        case CliCommand::Download:
            return RunDownloadCommand(options, out, err);
        case CliCommand::Convert:
            return RunConvertCommand(options, out, err);
        case CliCommand::Ports:
            return RunPortsCommand(options, out);
    }
    return kExitBadUsage;
}

// The words after "ventrix-cli" that name no command.
int runTool(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    const std::string_view first = args.empty() ? "" : std::string_view(args[0]);
    if (first == "--help" || first == "-h") {
        ventrix::WriteText(out, kToolUsage);
        return kExitWritten;
    }
    if (first == "--version") {
        if (args.size() == 1) {
            ventrix::PrintText(out, "ventrix-cli %s\n", ventrix::kVersion);
            return kExitWritten;
        }
        PrintUsageError(err, "ventrix-cli", "--version takes no argument");
        return kExitBadUsage;
    }
    std::string error = "missing COMMAND";
    if (first.starts_with("-")) {
        error = "unknown option " + std::string(first);
    } else if (!args.empty()) {
        error = "unknown command \"" + std::string(first) + "\"";
    }
    PrintUsageError(err, "ventrix-cli", error);
    return kExitBadUsage;
}

}  // namespace

CliAction ActionOf(ventrix::Reading reading) {
    switch (reading) {
        case ventrix::Reading::Run:
            return CliAction::Run;
        case ventrix::Reading::Help:
            return CliAction::Help;
        case ventrix::Reading::BadUsage:
            break;
    }
    return CliAction::BadUsage;
}

CliCommandLine ParseCliCommandLine(CliCommand command, const std::vector<std::string>& args) {
    return SubcommandParser(command, args).run();
}

int RunVentrixCli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    const ToolCommand* command = args.empty() ? nullptr : commandNamed(args[0]);
    if (command == nullptr) return runTool(args, out, err);
    return command->run({args.begin() + 1, args.end()}, out, err);
}

std::string CliProgramName(std::optional<CliCommand> command) {
    if (!command) return "ventrix-cli";
    return "ventrix-cli " + std::string(entryOf(*command).name);
}

void PrintUsageError(std::FILE* err, const std::string& program, const std::string& message) {
    ventrix::PrintText(err, "%s: %s\nTry \"%s --help\".\n", program.c_str(), message.c_str(),
                       program.c_str());
}

}  // namespace ventrix
