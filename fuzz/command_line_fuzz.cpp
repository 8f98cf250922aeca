// Splits arbitrary bytes as the program's argument words: the input is cut at
// NUL bytes like an argv; the first piece is the program's path, the others
// are the arguments.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "fuzz_check.h"

namespace {

using quildo::Text;
using namespace quildo::app;

// The names of the arguments, by a second, plain reading of the grammar:
// every non-empty argument is one name, after an optional first "/C".
std::vector<std::string> Words(const std::vector<std::string_view>& arguments) {
  std::vector<std::string> words;
  for (const std::string_view argument : arguments) {
    if (!argument.empty()) words.emplace_back(argument);
  }
  if (!words.empty() && words.front() == "/C") words.erase(words.begin());
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t nul = input.find('\0', start);
    pieces.push_back(input.substr(start, nul == std::string_view::npos ? nul : nul - start));
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  const std::string_view programPath = pieces.front();
  const std::vector<std::string_view> arguments(pieces.begin() + 1, pieces.end());

  Settings settings;
  SetDefaults(settings);
  ParseCommandLine(settings, arguments, programPath);

  const std::vector<std::string> words = Words(arguments);
  FUZZ_CHECK(settings.LexCount == static_cast<std::int32_t>(words.size()));
  for (LexIndex slot = 1; slot <= kLexSlots; ++slot) {
    const Text& name = settings.LexFile(slot);
    FUZZ_CHECK(name.size() <= Text::kCapacity);
    if (static_cast<std::size_t>(slot) > words.size()) {
      FUZZ_CHECK(name.empty());
      continue;
    }
    const std::string& word = words[static_cast<std::size_t>(slot - 1)];
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(name.view() == std::string_view(word).substr(0, Text::kCapacity));
  }

  const std::size_t slash = programPath.rfind('/');
  if (slash == std::string_view::npos) {
    FUZZ_CHECK(settings.HomeDir.empty());
  } else {
    FUZZ_CHECK(settings.HomeDir.view() == programPath.substr(0, std::min<std::size_t>(slash + 1, Text::kCapacity)));
  }
  // The other fields keep their defaults.
  FUZZ_CHECK(settings.DispItems == kDefaultDispItems && settings.RunMode == RunModes::NormalMode);
  FUZZ_CHECK(settings.WinX == 0 && settings.WinY == 0 && settings.WinCX == 0 && settings.WinCY == 0);
  FUZZ_CHECK(!settings.ConfigLoaded);
  FUZZ_CHECK(settings.LexFromCommandLine == !words.empty());
  return 0;
}
