#include "tools/quildo_tool/new_dictionary.h"

#include <cerrno>
#include <cstring>

#include "os/paths.h"
#include "tools/import/create_file.h"

namespace quildo::tool {

namespace {

std::string AlreadyThere(const std::string& path) { return path + " already exists; it is left as it is"; }

}  // namespace

BuildOptions LayoutOptions(const LayoutChoice& choice, std::size_t defaultIndexSize) {
  BuildOptions options;
  // Presence counts here, not the value: a given version of 0 is taken over as 0, while one not
  // given keeps the default of BuildOptions. Only the index size has its default from the caller.
  if (choice.version) options.Version = *choice.version;
  if (choice.blockSize) options.BlockSize = *choice.blockSize;
  options.IndexSize = choice.indexSize ? *choice.indexSize : defaultIndexSize;
  return options;
}

bool CheckLayout(const BuildOptions& options, const Terminal& terminal) {
  const std::optional<std::string> problem = ProblemWithOptions(options);
  if (problem) terminal.Complain(*problem);
  return !problem;
}

// Asked before any work, so that the user hears at once; the creation
// itself refuses a name that is taken in the meantime.
bool CheckNameIsFree(const std::string& path, const Terminal& terminal) {
  if (!os::EntryExists(path)) return true;
  terminal.Complain(AlreadyThere(path));
  return false;
}

bool WriteNewDictionary(const std::string& path, const std::vector<std::uint8_t>& bytes, const Terminal& terminal) {
  const tsv::CreateFileResult created = tsv::CreateNewFile(path, bytes);
  if (created.Error == 0) return true;
  if (created.Created) {
    terminal.Complain(path +
                      " was written, but its folder could not be flushed to the disk: " + std::strerror(created.Error));
  } else if (created.Error == EEXIST) {
    terminal.Complain(AlreadyThere(path));
  } else {
    terminal.Complain(path + ": cannot create the file: " + std::strerror(created.Error));
  }
  return false;
}

}  // namespace quildo::tool
