#pragma once

#include <string>

namespace quildo::pm {

enum class ClipboardStatus {
  Text,      // Bytes hold the text
  NoText,    // the clipboard holds no text
  NotCp932,  // the text has a character CP932 cannot hold; Bytes is empty
};

struct ClipboardText {
  ClipboardStatus Status = ClipboardStatus::NoText;
  std::string Bytes;  // CP932, up to the text's first zero byte
};

// The clipboard's text as CP932 bytes. A text CP932 cannot hold is reported
// as such, never turned into other characters. Main thread only.
ClipboardText WinQueryClipboardText();

// The same for the primary selection (the text last selected, on X11) when
// it changed after the clipboard did while the program ran, else for the
// clipboard. Where there is no primary selection, the clipboard.
ClipboardText WinQueryNewerSelectionText();

// Starts noting which of the two changed last; the application does it as
// it starts.
void WatchSelectionChanges();

}  // namespace quildo::pm
