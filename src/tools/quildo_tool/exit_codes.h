#pragma once

namespace quildo::tool {

inline constexpr int kExitOk = 0;
// show found nothing to show; check found a fault in the file; an edit
// changed nothing (the word is not there, or the dictionary refused it);
// import wrote the files but left entries out.
inline constexpr int kExitNegative = 1;
// Bad usage, an argument that cannot be used, a file that is no usable
// dictionary, or one that could not be read or written.
inline constexpr int kExitFailure = 2;

}  // namespace quildo::tool
