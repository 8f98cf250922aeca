#pragma once

#include <cstdint>

#include "pm/templates.h"
#include "pm/types.h"

// Dialog windows from templates. Each is a top-level window on the desktop;
// owner is HWND_DESKTOP or a frame, which then stays behind it. The
// procedure gets WM_INITDLG (mp1 = the first control with a tab stop, mp2 =
// parameter) before the dialog shows; when it returns 0 the focus goes to
// that control. A null procedure means WinDefDlgProc alone.
namespace quildo::pm {

// A modeless dialog, shown; kNullHandle if the procedure dismissed it while
// it was being set up.
HWND WinLoadDlg(HWND owner, WindowProc procedure, const DialogTemplate& dialog, MPARAM parameter);

// Runs the dialog application-modally until WinDismissDlg, destroys it and
// returns the result given there.
std::uint16_t WinDlgBox(HWND owner, WindowProc procedure, const DialogTemplate& dialog, MPARAM parameter);

// Whether a modal dialog or box of the program is running now.
bool WinModalRunning();

// Ends a modal run with result; a modeless dialog is hidden.
bool WinDismissDlg(HWND dialog, std::uint16_t result);

// The default handling of dialog messages:
//   WM_CHAR with Esc going down -> WM_COMMAND DID_CANCEL (result 1)
//   WM_COMMAND -> WinDismissDlg with the command id
//   WM_SYSCOMMAND SC_CLOSE -> WM_CLOSE
//   WM_CLOSE -> WM_COMMAND DID_CANCEL
//   anything else -> 0
MRESULT WinDefDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);

}  // namespace quildo::pm
