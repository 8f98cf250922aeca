#pragma once

#include <string>
#include <string_view>

#include "app/project_version.h"

namespace quildo::app {

// What --version prints: the program's name and the project's version, one
// line.
inline std::string VersionLine(std::string_view program) {
  std::string line(program);
  line += ' ';
  line += kProjectVersion;
  line += '\n';
  return line;
}

}  // namespace quildo::app
