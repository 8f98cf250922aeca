#pragma once

#include <cstdint>
#include <string_view>

#include "pm/types.h"

namespace quildo::pm {

// An application-modal box with the text and title (CP932 bytes) and one OK
// button (MB_OK); returns MBID_OK once it is dismissed, or what the
// message-box hook returns. With MB_NONMODAL the box is shown in front of
// its owner without taking the focus, every window stays usable, and
// MBID_OK is returned at once; OK closes it, and so does its owner's end.
ULONG WinMessageBox(HWND owner, std::string_view text, std::string_view title, std::uint16_t id, ULONG style);

// For runs of the whole program that no one watches (its tests as a
// process, where no key can reach the offscreen platform from outside):
// every real box, once it is shown, writes its title and text as one UTF-8
// line to standard error, "message box " before it, or "non-modal message
// box " for one that waits for no answer; the others get Enter as a key
// press.
void AnswerMessageBoxesWithEnter();

}  // namespace quildo::pm
