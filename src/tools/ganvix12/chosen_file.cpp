#include "tools/ganvix12/chosen_file.h"

#include <cerrno>

#include "os/file.h"

namespace quildo::ganvix12 {

// Any other failure (a file the user may not read now, say) is the
// program's to report when it opens the dictionary.
bool CanBeDictionary(const std::string& path) {
  os::File file;
  const int error = file.Open(path, os::FileAccess::ReadOnly);
  return !os::IsRefusedKind(error) && error != EISDIR;
}

}  // namespace quildo::ganvix12
