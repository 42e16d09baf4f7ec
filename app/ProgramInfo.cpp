// What the program says about itself outside its window: the name of its
// desktop entry, which the desktop matches the window by, and the texts of
// --version and --help, printed without a display. The manual page ventrix(1)
// is made from these texts.
#include "platform/ui/WinApp.h"
#include "ventrix/AppVersion.h"

namespace {

const char kHelp[] =
    "Usage: ventrix [--help | --version]\n"
    "Downloads the recorded track of a flight from a GPS position logger on a\n"
    "serial port and saves it as a KML file.\n"
    "\n"
    "Opens one window: pick the port, press Download (or Enter) and watch the\n"
    "progress bar; the file <header>.kml appears in the current directory. The\n"
    "port list holds COM1 and every port from COM1 to COM16 that exists and is\n"
    "free. The window's menu (a right click, the Menu key or Shift+F10) opens\n"
    "the About box.\n"
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "Any other argument is ignored and the window opens.\n"
    "\n"
    "The port map, the folder ~/.config/ventrix/ports (or\n"
    "$XDG_CONFIG_HOME/ventrix/ports), sets which device COMn opens: an entry\n"
    "named COMn there, usually a symbolic link to a device. \"ventrix-cli ports\"\n"
    "lists what each name opens; ventrix-cli also downloads without a window.\n";

const ProgramInfo kProgramInfo = {
    VENTRIX_APP_ID,
    "ventrix " VENTRIX_VERSION "\n",
    kHelp,
};

}  // namespace

const ProgramInfo* AfxGetProgramInfo() { return &kProgramInfo; }
