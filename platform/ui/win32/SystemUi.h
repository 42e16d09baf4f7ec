// The calls of the Windows dialog manager and controls that the Win32 backend
// makes. <windows.h> declares HWND, RECT, the WM_ numbers and more with its own
// types, which the toolkit-free half of the layer also declares; so this header
// speaks in plain C++ types, and SystemUi.cpp, the one file of the backend that
// includes <windows.h>, makes the calls. Windows are void*, texts narrow (the
// ANSI code page).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ventrix::win32 {

// The dialog procedure's callback: a message for the dialog's code. Sets
// handled to false for the dialog manager's default handling.
using DialogCallback = std::intptr_t (*)(void* context, void* dialog, unsigned message,
                                         std::uintptr_t wParam, std::intptr_t lParam,
                                         bool& handled);

// Registers the common controls (progress bar, combo box) once.
void InitControls();
// Runs a modal dialog from an in-memory template (DLGTEMPLATE or
// DLGTEMPLATEEX, as words) with DialogBoxIndirectParamW; returns EndDialog's value.
std::intptr_t RunDialog(const std::vector<std::uint16_t>& dialogTemplate, void* owner,
                        DialogCallback callback, void* context);
void EndDialog(void* dialog, int result);
void* DialogItem(void* dialog, int id);

// Runs run(argument) on the thread of window, by the system's SendMessage (so a
// worker thread waits until the window's thread has run it).
std::intptr_t RunOnWindowThread(void* window, std::intptr_t (*run)(void*), void* argument);

std::intptr_t Send(void* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t SendText(void* window, unsigned message, std::uintptr_t wParam, const char* text);
// The combo box's entry index, or nothing when there is none.
bool ComboText(void* combo, int index, std::string& text);
// Whether the window was disabled before.
bool EnableWindow(void* window, bool enable);
bool IsWindowEnabled(void* window);
bool IsIconic(void* window);
void ClientRect(void* window, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                std::int32_t& bottom);
// Appends to the window's own system menu (GetSystemMenu, AppendMenu).
void AppendSystemMenu(void* window, unsigned flags, unsigned id, const std::string& text);
// Sets the window's icon (big or small) to icon resource id of the program.
void SetIconResource(void* window, unsigned id, bool big);
// The program's icon resource id at the large icon size, for WM_QUERYDRAGICON.
std::intptr_t IconHandle(unsigned id);
int SystemMetric(int index);
// Sets the progress bar's state (PBM_SETSTATE); in the error state its bar
// colour is also red (colour, a COLORREF), which the classic look draws where
// it ignores the state. Returns the state before.
std::intptr_t SetProgressState(void* bar, int state, std::uint32_t colour);
// The tooltip of control, a child of dialog (made on first use), text in
// UTF-8 as the outcome lines are; empty text removes it.
void SetToolTip(void* dialog, void* control, const std::string& text);
// What a screen reader reads of window besides its own text, by the system's
// dynamic annotation (IAccPropServices): its accessible name or its
// description (in UTF-8, as the tooltip). Empty text removes it.
void AnnotateName(void* window, const std::string& text);
void AnnotateDescription(void* window, const std::string& text);
// Dialog units to pixels, by the dialog's font.
void MapDialogRect(void* dialog, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                   std::int32_t& bottom);

// Centres dialog as a framework does when it opens one: over its owner, or on
// the work area of its screen when it has none; kept inside that work area.
void CentreDialog(void* dialog);
// The window that has the keyboard focus on this thread, or nullptr.
void* FocusedWindow();
// Gives control of dialog the focus as the dialog manager does (WM_NEXTDLGCTL),
// so that the default button follows it.
void FocusDialogControl(void* dialog, void* control);

}  // namespace ventrix::win32
