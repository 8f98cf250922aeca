#include "main/start_request.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "main/terminal_answer.h"

namespace quildo::program {

namespace {

// The exit code of a command line that cannot be followed.
constexpr int kExitUsage = 2;

}  // namespace

StartRequest ReadStartRequest(int argc, const char* const* argv) {
  if (argc < 2) return {};
  const std::string_view first = argv[1];
  for (const auto& [option, kind] :
       {std::pair{kLookupOption, StartRequest::Kind::Lookup}, std::pair{kPopupOption, StartRequest::Kind::Popup}}) {
    if (first != option) continue;
    if (argc != 3) return {StartRequest::Kind::BadLookup, {}, option};
    return {kind, argv[2], option};
  }
  return {};
}

int ReportBadLookup(const StartRequest& request) {
  const char* option = request.Option != nullptr ? request.Option : kLookupOption;
  std::fprintf(stderr, "%s: %s takes exactly one word: %s %s WORD\n", kProgramName.data(), option, kProgramName.data(),
               option);
  return kExitUsage;
}

}  // namespace quildo::program
