#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pm/font.h"
#include "pm/types.h"

// The seam through which tests see message boxes and dialogs as they open and
// act on them without blocking. Without a hook, real Qt dialogs run.
namespace quildo::pm {

struct MessageBoxCall {
  HWND Owner = kNullHandle;
  std::string Text;   // CP932 bytes
  std::string Title;  // CP932 bytes
  std::uint16_t Id = 0;
  ULONG Style = 0;
};

// Returns what WinMessageBox returns (MBID_OK for the one button).
using MessageBoxHook = std::function<ULONG(const MessageBoxCall&)>;

// Called once a dialog has had WM_INITDLG and is shown, modal or not. For a
// modal dialog the hook may press buttons, set fields, send messages or
// dismiss it; WinDlgBox then returns without running a loop of its own. A
// modal dialog that the hook left open is dismissed with DID_ERROR.
using DialogHook = std::function<void(std::uint16_t templateId, HWND dialog)>;

// Answers the font dialog with what it would return: the font chosen, or
// none for Cancel.
using FontDialogHook = std::function<std::optional<FontName>(const FontName& initial)>;

// An empty function removes the hook. Main thread only.
void SetMessageBoxHook(MessageBoxHook hook);
void SetDialogHook(DialogHook hook);
void SetFontDialogHook(FontDialogHook hook);

const MessageBoxHook& CurrentMessageBoxHook();
const DialogHook& CurrentDialogHook();
const FontDialogHook& CurrentFontDialogHook();

}  // namespace quildo::pm
