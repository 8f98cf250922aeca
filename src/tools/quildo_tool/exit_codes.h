#pragma once

namespace quildo::tool {

inline constexpr int kExitOk = 0;
// show found nothing to show; check found a fault in the file; an edit
// changed nothing because of the dictionary itself (the word is not there,
// no room, a damaged block or index); import wrote the files but left
// entries out.
inline constexpr int kExitNegative = 1;
// Bad usage, an argument that cannot be used, a file that is no usable
// dictionary, or one that could not be read or written: a file or folder
// that may not be written and a full disk end here too, whichever command
// meets them.
inline constexpr int kExitFailure = 2;

}  // namespace quildo::tool
