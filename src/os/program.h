#pragma once

#include <string>

namespace quildo::os {

// Full path of the running program's own file, or empty when the system
// cannot tell it.
std::string ProgramPath();

}  // namespace quildo::os
