// The framework's string: a byte string that converts to const char*.
#pragma once

#include <string>
#include <utility>

#include "platform/WinTypes.h"

class CString {
  public:
    CString() = default;
    CString(LPCTSTR text) : text_(text ? text : "") {}  // NOLINT: converts as the framework's does
    explicit CString(std::string text) : text_(std::move(text)) {}

    operator LPCTSTR() const { return text_.c_str(); }  // NOLINT
    int GetLength() const { return static_cast<int>(text_.size()); }
    BOOL IsEmpty() const { return text_.empty() ? TRUE : FALSE; }
    void Empty() { text_.clear(); }
    // Loads string resource nID of the program's string table; FALSE when it has none.
    BOOL LoadString(UINT nID);

    const std::string& str() const { return text_; }
    bool operator==(const CString& other) const = default;

  private:
    std::string text_;
};
