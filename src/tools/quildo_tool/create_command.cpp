/*
 * Creates a dictionary without entries. The layout and the name are checked first, the bytes are
 * then built in memory, and they are written only when the build succeeded.
 */
#include <cstdio>

#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/new_dictionary.h"

namespace quildo::tool {

namespace {

std::string Created(const std::string& path, const BuildOptions& options, std::size_t indexSize) {
  char version[8];
  std::snprintf(version, sizeof version, "0x%04X", static_cast<unsigned>(options.Version));
  return "created " + path + ": version " + version + ", " + std::to_string(options.BlockSize) +
         "-byte blocks, an index area of " + std::to_string(indexSize) + " bytes";
}

}  // namespace

int RunCreate(const Invocation& invocation, const Terminal& terminal) {
  const std::string& path = invocation.operands[0];
  const BuildOptions options = LayoutOptions(invocation.layout, kRoomyIndexSize);
  // The first check that fails ends the command, so a bad layout is complained about before the
  // name is looked at.
  if (!CheckLayout(options, terminal) || !CheckNameIsFree(path, terminal)) return kExitFailure;
  const BuildResult built = BuildDictionary(BuildEntryList{}, options);
  if (!built.Ok()) {
    terminal.Complain(path + ": " + built.Message);
    return kExitFailure;
  }
  if (!WriteNewDictionary(path, built.Bytes, terminal)) return kExitFailure;
  // The index size comes from the build result rather than from the options, so the message gives
  // the size as built.
  terminal.Report(Created(path, options, built.IndexSize));
  return kExitOk;
}

}  // namespace quildo::tool
