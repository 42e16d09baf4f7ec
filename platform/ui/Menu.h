// Menus as the program's code builds them: an ordered list of entries. The
// backend shows a menu when the user opens it and sends the chosen entry's
// command to the window; the system menu of a dialog is one of these.
#pragma once

#include <string>
#include <vector>

#include "platform/WinTypes.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// The system's own system-menu commands, at 0xF000 and above.
inline constexpr UINT SC_CLOSE = 0xF060;
// The framework's Help command, which F1 gives.
inline constexpr UINT ID_HELP = 0xE146;

struct MenuEntry {
    UINT flags;
    UINT id;
    std::string text;  // with '&' before the mnemonic
};

class CMenu {
  public:
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    int GetMenuItemCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<MenuEntry>& entries() const { return entries_; }

  private:
    std::vector<MenuEntry> entries_;
};
