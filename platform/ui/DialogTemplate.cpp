#include "platform/ui/DialogTemplate.h"

#include <cstring>
#include <string>

namespace {

// DLGINIT fields are little-endian whatever the machine.
WORD readWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD readDword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

constexpr std::size_t kRecordHeader = 2 + 2 + 4;

void applyRecord(CWnd& control, WORD message, const BYTE* data, DWORD length) {
    if (message == CB_ADDSTRING_16) {
        // The data is a zero-terminated string; a missing terminator ends it at length.
        std::string text(reinterpret_cast<const char*>(data), length);
        text.resize(std::strlen(text.c_str()));
        control.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

}  // namespace

BOOL ExecuteDlgInit(CWnd& dialog, const BYTE* data, std::size_t size) {
    std::size_t at = 0;
    while (at + 2 <= size) {
        WORD controlId = readWord(data + at);
        if (controlId == 0) return TRUE;
        if (at + kRecordHeader > size) return FALSE;
        WORD message = readWord(data + at + 2);
        DWORD length = readDword(data + at + 4);
        if (length > size - at - kRecordHeader) return FALSE;
        CWnd* control = dialog.GetDlgItem(controlId);
        if (control == nullptr) return FALSE;
        applyRecord(*control, message, data + at + kRecordHeader, length);
        at += kRecordHeader + length;
    }
    return FALSE;
}

int LabelledItem(const DialogTemplate& tmpl, int labelIndex) {
    const DialogItemTemplate& label = tmpl.items[labelIndex];
    if (label.windowClass != WindowClass::Static || (label.style & 0x1F) == SS_ICON ||
        label.text == nullptr || label.text[0] == '\0')
        return -1;
    int nearest = -1;
    for (int i = 0; i < tmpl.itemCount; ++i) {
        const DialogItemTemplate& item = tmpl.items[i];
        if (item.windowClass != WindowClass::ComboBox || item.x < label.x + label.cx) continue;
        if (item.y > label.y + label.cy || item.y + item.cy < label.y) continue;
        if (nearest < 0 || item.x < tmpl.items[nearest].x) nearest = i;
    }
    return nearest;
}
