#pragma once

#include <chrono>
#include <cstdint>

namespace quildo::search {

// Messages the workers post to the main window: mp1 is the length of the
// text they leave.
inline constexpr std::uint32_t WM_LOOKUPDONE = 0x1000;
inline constexpr std::uint32_t WM_TRANSLATIONDONE = 0x1001;
// Posted by the full check of the open dictionaries when it has read them
// all: mp1 is the number of damaged files it found.
inline constexpr std::uint32_t WM_CHECKDONE = 0x1003;
// Posted by the look-up worker after every look-up that was not abandoned,
// whether or not it left a new text: its answer is LatestAnswer().
inline constexpr std::uint32_t WM_LOOKUPANSWERED = 0x1004;

// The main window's timer that retries a put-off look-up.
inline constexpr std::uint16_t kLookupTimerId = 1;
inline constexpr std::chrono::milliseconds kLookupRetryInterval{200};
// How long the main thread waits for a look-up it has just started before
// it goes back to its messages: one that answers within it is shown in the
// same repaint as the key that asked, the usual case by far.
inline constexpr std::chrono::microseconds kQuickAnswerWait{1000};
// Ticks after which a put-off look-up of the running term is dropped.
inline constexpr std::uint8_t kMaxLookupRetries = 10;

}  // namespace quildo::search
