#pragma once

#include <string>

namespace quildo::pm {

enum class ClipboardStatus {
  Text,      // Bytes hold the text
  NoText,    // the clipboard holds no text
  NotCp932,  // the text has a character CP932 cannot hold: Bytes are the rest
};

struct ClipboardText {
  ClipboardStatus Status = ClipboardStatus::NoText;
  std::string Bytes;  // CP932, up to the text's first zero byte
  // With NotCp932: the first character left out, as its code point.
  char32_t Refused = 0;
};

// The clipboard's text as CP932 bytes. Characters CP932 cannot hold are
// left out and reported, never turned into other characters. Main thread
// only.
ClipboardText WinQueryClipboardText();

// The same for the primary selection (the text last selected, on X11) when
// it changed after the clipboard did while the program ran, else for the
// clipboard. Where there is no primary selection, the clipboard.
ClipboardText WinQueryNewerSelectionText();

// Starts noting which of the two changed last; the application does it as
// it starts.
void WatchSelectionChanges();

}  // namespace quildo::pm
