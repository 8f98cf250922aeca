#include "tools/quildo_tool/part_names.h"

namespace quildo::tool {

std::vector<std::string> PartNames(const std::string& path, std::size_t count) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  // A leading dot starts a hidden name, not an extension.
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  std::vector<std::string> names;
  for (std::size_t k = 1; k <= count; ++k) {
    names.push_back(k == 1 ? path : path.substr(0, dot) + "-" + std::to_string(k) + path.substr(dot));
  }
  return names;
}

}  // namespace quildo::tool
