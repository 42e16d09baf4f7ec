#include "platform/ui/CString.h"

#include "platform/ui/Resources.h"

BOOL CString::LoadString(UINT nID) {
    const char* text = FindStringResource(nID);
    if (text == nullptr) {
        text_.clear();
        return FALSE;
    }
    text_ = text;
    return TRUE;
}
