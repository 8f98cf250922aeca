#pragma once

#include <string>

namespace quildo::os {

// Full path of the running program's own file, or empty when the system
// cannot tell it.
std::string ProgramPath();

// Lets a write past the file-size limit (ulimit -f) fail with EFBIG, to be
// reported like any failed write, instead of ending the process by SIGXFSZ
// without a word. Each program calls it first thing.
void IgnoreFileSizeSignal();

}  // namespace quildo::os
