#include "platform/ui/Menu.h"

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem) {
    if ((nFlags & MF_SEPARATOR) != 0) {
        entries_.push_back({nFlags, 0, {}});
        return TRUE;
    }
    if (lpszNewItem == nullptr) return FALSE;
    entries_.push_back({nFlags, nIDNewItem, lpszNewItem});
    return TRUE;
}
