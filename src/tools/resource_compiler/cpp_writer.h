#pragma once

#include <string>

#include "script.h"

namespace quildo::rc {

// The header and the source that give the program its resources: an enum
// of the texts' names, and functions returning the texts' CP932 bytes and
// the templates.
std::string HeaderFor(const Script& script);
std::string SourceFor(const Script& script, const std::string& headerName);

}  // namespace quildo::rc
