#pragma once

#include <cstdint>

#include "pm/types.h"

// Every message number, notification code, flag and reserved id of the window
// layer, in one place.
namespace quildo::pm {

// Window messages.
inline constexpr ULONG WM_COMMAND = 0x20;     // mp1 = command id, mp2 = CMDSRC_* source
inline constexpr ULONG WM_SYSCOMMAND = 0x21;  // mp1 = SC_* command
inline constexpr ULONG WM_TIMER = 0x24;       // mp1 = timer id
inline constexpr ULONG WM_CLOSE = 0x29;
inline constexpr ULONG WM_QUIT = 0x2A;     // ends the message loop; no procedure sees it
inline constexpr ULONG WM_CONTROL = 0x30;  // mp1 = (code << 16) | control id, mp2 = control
inline constexpr ULONG WM_INITDLG = 0x3B;  // mp1 = focus window, mp2 = creation parameter
inline constexpr ULONG WM_UPDATEFRAME = 0x42;
inline constexpr ULONG WM_WINDOWPOSCHANGED = 0x55;  // mp1 = address of WindowPos[2]: new, old
inline constexpr ULONG WM_CHAR = 0x7A;              // layout below
inline constexpr ULONG WM_USER = 0x1000;
// Sent to the frame of a SessionService when the session asks it to look a
// word up: mp1 = address of the word's CP932 bytes, mp2 = their count. The
// bytes live only while the message is handled.
inline constexpr ULONG WM_SESSIONLOOKUP = 0x0F00;

// WM_CHAR: mp1 low 16 bits = KC_* flags; mp2 low 16 bits = character (0 for
// a virtual key), high 16 bits = VK_* virtual key. Only Esc, and Down that
// no control took, reach a dialog procedure this way: the controls keep
// every other key.
inline constexpr std::uint16_t KC_CHAR = 0x0001;
inline constexpr std::uint16_t KC_VIRTUALKEY = 0x0002;
inline constexpr std::uint16_t KC_KEYUP = 0x0040;
inline constexpr std::uint16_t VK_ESC = 0x0F;
inline constexpr std::uint16_t VK_DOWN = 0x19;

// WM_COMMAND sources (mp2 low 16 bits).
inline constexpr std::uint16_t CMDSRC_PUSHBUTTON = 1;
inline constexpr std::uint16_t CMDSRC_MENU = 2;
inline constexpr std::uint16_t CMDSRC_ACCELERATOR = 3;

// System commands; a menu item of the system-close kind carries SC_CLOSE.
inline constexpr std::uint16_t SC_CLOSE = 0x8004;

// Reserved dialog results and control ids.
inline constexpr std::uint16_t DID_OK = 1;
inline constexpr std::uint16_t DID_CANCEL = 2;
inline constexpr std::uint16_t DID_ERROR = 0xFFFF;

// Entry field.
inline constexpr ULONG EM_SETTEXTLIMIT = 0x143;  // mp1 = limit in CP932 bytes
inline constexpr std::uint16_t EN_SETFOCUS = 1;
inline constexpr std::uint16_t EN_CHANGE = 4;
// The limit an entry field has until EM_SETTEXTLIMIT changes it.
inline constexpr std::uint16_t kDefaultEntryTextLimit = 32;
// Our own: an edit of the field was cut, since CP932 cannot hold a
// character of it or the text would pass the limit; posted after the
// EN_CHANGE of what was kept. EM_QUERYREFUSAL tells what was refused.
inline constexpr std::uint16_t EN_REFUSED = 0x20;
// Our own, to an entry field or a multi-line edit: the code point of the
// first character its last cut edit refused, or kRefusedAtLimit when the
// edit was cut at the limit; 0 when no edit was cut.
inline constexpr ULONG EM_QUERYREFUSAL = 0x1F0;
inline constexpr MRESULT kRefusedAtLimit = -1;

// Check box.
inline constexpr ULONG BM_QUERYCHECK = 0x124;  // result 0 or 1
inline constexpr ULONG BM_SETCHECK = 0x125;    // mp1 = 0 or 1; result = the previous state

// Multi-line edit.
inline constexpr ULONG MLM_SETIMPORTEXPORT = 0x1C2;  // mp1 = buffer address, mp2 = its size
inline constexpr ULONG MLM_IMPORT = 0x1C3;           // mp1 = address of a std::int32_t insertion point, mp2 = bytes
inline constexpr ULONG MLM_QUERYSEL = 0x1CB;         // mp1 = MLFQS_CURSORSEL
inline constexpr ULONG MLM_SETSEL = 0x1CC;           // mp1 = the cursor's byte offset, the selection empty
inline constexpr MPARAM MLFQS_CURSORSEL = 4;
// Our own: mp1 = address of an array of TextRun, mp2 = their count (runs of
// the import buffer, in order, apart); the next MLM_IMPORT shows those bytes
// in bold and the rest plain, then forgets them.
inline constexpr ULONG MLM_SETIMPORTBOLD = 0x1F1;
inline constexpr std::uint16_t MLN_SETFOCUS = 8;
// mp1 = the limit in CP932 bytes, a line end counting as its CR LF; none
// until it is set.
inline constexpr ULONG MLM_SETTEXTLIMIT = 0x1B0;
// Our own: the text of a multi-line edit that may be edited changed.
inline constexpr std::uint16_t MLN_CHANGE = 4;
// Our own: as EN_REFUSED, for a multi-line edit.
inline constexpr std::uint16_t MLN_REFUSED = 0x20;
// Our own: Enter or a double click on a read-only multi-line edit. An owner
// that answers 1 has taken Enter; with 0 it goes on to the dialog.
inline constexpr std::uint16_t MLN_OPEN = 0x40;

// WinSetWindowPos flags, and the flags of a WindowPos record.
inline constexpr ULONG SWP_SIZE = 1;
inline constexpr ULONG SWP_MOVE = 2;

// Message boxes: one OK button, application-modal unless MB_NONMODAL, no
// icon.
inline constexpr ULONG MB_OK = 0;
inline constexpr ULONG MB_APPLMODAL = 0;
inline constexpr ULONG MB_NONMODAL = 0x8000;
inline constexpr ULONG MBID_OK = 1;
inline constexpr ULONG MBID_ERROR = 0xFFFF;

}  // namespace quildo::pm
