#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pm/types.h"

// Messages, texts, positions, focus and timers of windows. Everything here
// runs on the main thread, except WinPostMsg and WinQueryWindowPos on a
// frame, which any thread may call.
namespace quildo::pm {

// Calls the window's procedure (a frame) or message handling (a control) at
// once and returns its result; 0 for a handle that names nothing.
MRESULT WinSendMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

// Queues the message for the window on the main thread; safe from any
// thread. A message whose window is gone by the time it is taken from the
// queue is dropped. WM_QUIT (to any handle, kNullHandle included) ends the
// message loop. False when the layer is not running.
bool WinPostMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

// The control with this id in the frame, or kNullHandle.
HWND WinWindowFromID(HWND frame, std::uint16_t id);

// A frame's title or a control's text, as CP932 bytes.
bool WinSetWindowText(HWND window, std::string_view cp932);
std::string WinQueryWindowText(HWND window);
bool WinSetDlgItemText(HWND frame, std::uint16_t id, std::string_view cp932);
// Our own: the text of a static text control, with "%1" standing for a
// character that CP932 may not hold (one the user typed and the program
// refused).
bool WinSetDlgItemTextNaming(HWND frame, std::uint16_t id, std::string_view cp932, char32_t character);
// At most bufferSize - 1 bytes of the control's text, as a caller with a
// zero-terminated buffer of bufferSize bytes would get them.
std::string WinQueryDlgItemText(HWND frame, std::uint16_t id, std::size_t bufferSize);
MRESULT WinSendDlgItemMsg(HWND frame, std::uint16_t id, ULONG message, MPARAM mp1, MPARAM mp2);

// Rectangles are PM-style (see WindowPos). Off the main thread only a
// frame's position can be asked for: the one it had after its last move.
bool WinQueryWindowPos(HWND window, WindowPos* pos);
// flags: SWP_MOVE and/or SWP_SIZE; behind is accepted and not used.
bool WinSetWindowPos(HWND window, HWND behind, int x, int y, int cx, int cy, ULONG flags);

bool WinSetFocus(HWND window);
// Asks for the window (and, with children, its controls) to be repainted.
bool WinInvalidateRect(HWND window, bool includeChildren);

// WM_TIMER with mp1 = id reaches the frame's procedure every milliseconds;
// starting a running timer restarts it. Returns id, or 0 on failure.
std::uint16_t WinStartTimer(HWND frame, std::uint16_t id, std::uint32_t milliseconds);
bool WinStopTimer(HWND frame, std::uint16_t id);

// Destroys a frame with its controls and menu; not from inside its own
// procedure.
bool WinDestroyWindow(HWND window);

}  // namespace quildo::pm
