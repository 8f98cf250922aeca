#pragma once

#include <cstdint>
#include <string_view>

#include "pm/types.h"

namespace quildo::pm {

// An application-modal box with the text and title (CP932 bytes) and one OK
// button (MB_OK, the only style offered); returns MBID_OK once it is
// dismissed, or what the message-box hook returns.
ULONG WinMessageBox(HWND owner, std::string_view text, std::string_view title, std::uint16_t id, ULONG style);

// For runs of the whole program that no one watches (its tests as a
// process, where no key can reach the offscreen platform from outside):
// every real box, once it is shown, gets Enter as a key press and writes
// its title and text as one UTF-8 line to standard error.
void AnswerMessageBoxesWithEnter();

}  // namespace quildo::pm
