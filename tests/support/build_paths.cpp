/*
 * Both folders derive from one environment variable; when it is unset, the running test fails and
 * the paths fall back to the current directory.
 */
#include "support/build_paths.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace quildo::test {

namespace {
std::string BuildDir() {
  const char* dir = std::getenv("QUILDO_BUILD_DIR");
  if (dir == nullptr) ADD_FAILURE() << "QUILDO_BUILD_DIR is not set; run the tests through ctest";
  return dir != nullptr ? dir : ".";
}
}  // namespace

std::string BinDir() { return BuildDir() + "/bin"; }
std::string SamplesDir() { return BuildDir() + "/samples"; }

}  // namespace quildo::test
