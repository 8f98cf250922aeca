#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dict/text.h"

namespace quildo::tool {

struct ArgumentText {
  bool ok = false;
  Text text;            // CP932 bytes
  std::string problem;  // when not ok, in English
};

// A word from the command line as CP932 bytes: taken as it stands with raw,
// else converted from UTF-8. A character that CP932 cannot hold, a word
// that is not UTF-8, or one longer than kMaxFieldBytes is refused, never cut
// or replaced.
ArgumentText WordFromArgument(std::string_view argument, bool raw);

// The same for another field of an entry; field names it in the problem
// ("translation", "example").
ArgumentText FieldFromArgument(std::string_view argument, bool raw, std::string_view field);

}  // namespace quildo::tool
