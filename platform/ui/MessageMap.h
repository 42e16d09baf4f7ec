// Message maps: each class that handles messages declares a constant table of
// (message, notification, command number) -> handler, chained to its base
// class's table. Dispatch looks in the most derived table first, so a class
// overrides a base's handler by naming the same message.
//
// A handler entry is a small function that casts the target to the class that
// declared the table and calls the member; the tables are built by the macros
// below, as the framework's are.
#pragma once

#include "platform/WinTypes.h"

class CCmdTarget;
using AFX_PMSG = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_..., 0 ends the table
    UINT nCode;     // for WM_COMMAND: the notification code (0 for menu commands)
    UINT nID;       // for WM_COMMAND: the first command number of the range
    UINT nLastID;   // the last command number of the range
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // nullptr for the root table
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The first entry of map or of its bases that matches; nullptr when none does.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode,
                                            UINT nID);

class CCmdTarget {
  public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    // Runs the handler of command nID (notification nCode); FALSE when no table has one.
    virtual BOOL OnCmdMsg(UINT nID, UINT nCode);

  protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

inline constexpr WORD LOWORD(WPARAM w) { return static_cast<WORD>(w & 0xFFFF); }
inline constexpr WORD HIWORD(WPARAM w) { return static_cast<WORD>((w >> 16) & 0xFFFF); }
inline constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}

inline constexpr UINT BN_CLICKED = 0;

// clang-format off
#define DECLARE_MESSAGE_MAP()                      \
protected:                                         \
    static const AFX_MSGMAP* GetThisMessageMap();  \
                                                   \
public:                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                           \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                    \
        using ThisClass [[maybe_unused]] = theClass;                                     \
        using TheBaseClass = baseClass;                                                  \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {
#define END_MESSAGE_MAP()                                                             \
    {0, 0, 0, 0, nullptr}};                                                           \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries}; \
    return &messageMap;                                                               \
    }

// Command nID (a button's BN_CLICKED or a menu command) -> void memberFxn().
#define ON_COMMAND(nID, memberFxn)                                                        \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(nID), static_cast<UINT>(nID),              \
     [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {                                  \
         static_cast<ThisClass*>(target)->memberFxn();                                    \
         return 0;                                                                        \
     }},
#define ON_BN_CLICKED(nID, memberFxn) ON_COMMAND(nID, memberFxn)

// WM_SYSCOMMAND -> void OnSysCommand(UINT nID, LPARAM lParam).
#define ON_WM_SYSCOMMAND()                                                                \
    {WM_SYSCOMMAND, 0, 0, 0, [](CCmdTarget* target, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         static_cast<ThisClass*>(target)->OnSysCommand(static_cast<UINT>(wParam), lParam); \
         return 0;                                                                        \
     }},

// WM_PAINT -> void OnPaint().
#define ON_WM_PAINT()                                                                     \
    {WM_PAINT, 0, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {               \
         static_cast<ThisClass*>(target)->OnPaint();                                      \
         return 0;                                                                        \
     }},

// WM_QUERYDRAGICON -> HCURSOR OnQueryDragIcon().
#define ON_WM_QUERYDRAGICON()                                                             \
    {WM_QUERYDRAGICON, 0, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {       \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(target)->OnQueryDragIcon()); \
     }},
// clang-format on
