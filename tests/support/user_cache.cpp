// Every test program, and every program it starts, keeps what the programs
// cache in the build's own folder, never in the real ~/.cache. CTest's
// properties cannot carry a second variable of the user's folders here:
// the test discovery splits their values at each semicolon.

#include <cstdlib>
#include <string>

namespace {

const bool kCacheHomeSet = [] {
  const char* build = std::getenv("QUILDO_BUILD_DIR");
  if (build == nullptr) return false;
  return ::setenv("XDG_CACHE_HOME", (std::string(build) + "/tests/user-cache").c_str(), 1) == 0;
}();

}  // namespace
