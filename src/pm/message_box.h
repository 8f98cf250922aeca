#pragma once

#include <cstdint>
#include <string_view>

#include "pm/types.h"

namespace quildo::pm {

// An application-modal box with the text and title (CP932 bytes) and one OK
// button (MB_OK, the only style offered); returns MBID_OK once it is
// dismissed, or what the message-box hook returns.
ULONG WinMessageBox(HWND owner, std::string_view text, std::string_view title, std::uint16_t id, ULONG style);

}  // namespace quildo::pm
