#pragma once

#include "pm/templates.h"
#include "pm/types.h"

namespace quildo::pm {

// Puts the menu above the frame's controls (the frame grows by its height)
// and returns its handle. A command item sends WM_COMMAND (mp1 = id, mp2 =
// CMDSRC_MENU) to the frame's procedure, a system-close item WM_SYSCOMMAND
// with SC_CLOSE. A shortcut text after the tab of an item's text, ^X for
// Ctrl+X or a key as Qt writes it ("Ctrl+Shift+N"), is bound while the frame
// is active and shown beside the item; a text control's own keys (copy,
// select all and the like) win over it while that control has the focus.
HWND WinLoadMenu(HWND frame, const MenuTemplate& menu);

}  // namespace quildo::pm
