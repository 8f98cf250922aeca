#pragma once

#include <cstdint>
#include <functional>

namespace quildo::pm {

// A window handle: a number that names a frame, a control or a menu. It is
// never reused while the program runs, so a handle kept by a thread after its
// window went away names nothing, and messages posted to it are dropped.
using HWND = std::uintptr_t;
// Message parameters and results are wide enough to carry an address.
using MPARAM = std::intptr_t;
using MRESULT = std::intptr_t;
using ULONG = std::uint32_t;

inline constexpr HWND kNullHandle = 0;
// The desktop, parent and owner of the top-level frames.
inline constexpr HWND HWND_DESKTOP = 1;
// Z-order argument of WinSetWindowPos; the layer keeps no other order.
inline constexpr HWND HWND_TOP = 3;

// (window, message, mp1, mp2) -> result
using WindowProc = std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)>;

// The packing of two 16-bit halves into one parameter: low, then high.
constexpr MPARAM MpFrom2Short(std::uint16_t low, std::uint16_t high) {
  return static_cast<MPARAM>((static_cast<std::uint32_t>(high) << 16) | low);
}
constexpr std::uint16_t Short1FromMp(MPARAM mp) { return static_cast<std::uint16_t>(mp & 0xFFFF); }
constexpr std::uint16_t Short2FromMp(MPARAM mp) {
  return static_cast<std::uint16_t>((static_cast<std::uint32_t>(mp) >> 16) & 0xFFFF);
}

// A window rectangle, bottom-left origin: x, y of the bottom-left corner
// (relative to the desktop for a frame, to the frame's client area for a
// control), then width and height, all in pixels. A frame's rectangle is
// that of its client area: the window manager's border and title bar, which
// Qt learns only once the window shows, are not counted.
struct WindowPos {
  ULONG Flags = 0;  // SWP_* bits of the change that produced it
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Cx = 0;
  std::int32_t Cy = 0;
  HWND Window = kNullHandle;
};

// Bytes of a text: where they begin and how many there are.
struct TextRun {
  std::uint32_t Offset = 0;
  std::uint32_t Length = 0;
};

}  // namespace quildo::pm
