#include "main/start_request.h"

#include <cstdio>
#include <string_view>

#include "main/terminal_answer.h"

namespace quildo::program {

namespace {

// The exit code of a command line that cannot be followed.
constexpr int kExitUsage = 2;

}  // namespace

StartRequest ReadStartRequest(int argc, const char* const* argv) {
  if (argc >= 2 && std::string_view(argv[1]) == kLookupOption) {
    if (argc != 3) return {StartRequest::Kind::BadLookup, {}};
    return {StartRequest::Kind::Lookup, argv[2]};
  }
  return {};
}

int ReportBadLookup() {
  std::fprintf(stderr, "%s: %s takes exactly one word: %s %s WORD\n", kProgramName.data(), kLookupOption,
               kProgramName.data(), kLookupOption);
  return kExitUsage;
}

}  // namespace quildo::program
