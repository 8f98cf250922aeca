#pragma once

namespace quildo::tool {

inline constexpr int kExitOk = 0;
// show found nothing to show; check found a fault in the file.
inline constexpr int kExitNegative = 1;
// Bad usage, an argument that cannot be used, or a file that is no usable
// dictionary.
inline constexpr int kExitFailure = 2;

}  // namespace quildo::tool
