#include "tools/quildo_tool/option_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "dict/builder.h"
#include "dict/format.h"

namespace quildo::tool {

namespace {

constexpr unsigned long kMaxWord = 0xFFFF;
// Each connection holds a descriptor and a few buffers.
constexpr unsigned long kMaxServeConnections = 10000;
constexpr unsigned long kMaxIdleSeconds = 86400;

// Decimal, or hexadecimal after "0x"; nothing else around the digits.
std::optional<unsigned long> ParseNumber(std::string_view text) {
  int base = 10;
  // A bare "0x" is not taken for a prefix; it is read as decimal, stops at the x and is refused
  // below.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  // The empty test guards front(). The cast is needed because isxdigit is undefined for negative
  // char values, which bytes above 0x7F can be.
  if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars stops at the first character that does not fit and calls that success, so end must
  // be compared too: "0x1F" gives 31, "12a" stops before the a and is refused. A number too large
  // for the type comes back as an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Both bounds are included. They are compared before the cast, so "0x10000", which is 65536, is
// refused instead of turning into 0; a high above kMaxWord would undo that.
std::optional<std::uint16_t> ParseWord(std::string_view text, unsigned long low = 0, unsigned long high = kMaxWord) {
  const std::optional<unsigned long> value = ParseNumber(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

std::string Quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The lambda takes an unsigned char because tolower, too, is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

std::string TakeCount(std::string_view value, Invocation& invocation) {
  int count = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
  if (error != std::errc() || end != value.data() + value.size() || count < 0 || count > kMaxCount) {
    return "-n needs a number from 0 to " + std::to_string(kMaxCount);
  }
  invocation.count = count;
  invocation.countGiven = true;
  return {};
}

std::string TakeTermsSource(std::string_view value, Invocation& invocation) {
  if (value.empty()) return "--terms needs a file name, or - for standard input";
  // RunLookup tests whether this is set to choose the sequence over the single word.
  invocation.termsSource = std::string(value);
  return {};
}

std::string TakeVersion(std::string_view value, Invocation& invocation) {
  invocation.layout.version = ParseWord(value);
  if (invocation.layout.version) return {};
  return "--version needs a number from 0 to 0xFFFF (decimal, or hexadecimal after 0x), not " + Quoted(value);
}

// The range is the builder's to check, since it depends on the version too.
std::string TakeBlockSize(std::string_view value, Invocation& invocation) {
  // Refused here is only what is no number or lies above 0xFFFF; 0, for example, is stored for
  // ProblemWithOptions to judge.
  invocation.layout.blockSize = ParseWord(value);
  if (invocation.layout.blockSize) return {};
  return "--block-size needs a number of bytes from " + std::to_string(kMinBuildBlockSize) + " to " +
         std::to_string(format::kMaxBlockSize) + ", not " + Quoted(value);
}

std::string TakeIndexSize(std::string_view value, Invocation& invocation) {
  // These bounds do not depend on other options, so they are checked at once.
  invocation.layout.indexSize = ParseWord(value, format::kIndexTerminatorSize, kMaxIndexAreaSize);
  if (invocation.layout.indexSize) return {};
  return "--index-size needs a number of bytes from " + std::to_string(format::kIndexTerminatorSize) + " to " +
         std::to_string(kMaxIndexAreaSize) + ", not " + Quoted(value);
}

std::string TakeSourceEncoding(std::string_view value, Invocation& invocation) {
  // Case does not matter: "UTF-8" and "Utf8" mean the same. The complaint quotes the value as
  // typed.
  const std::string name = Lower(value);
  if (name == "utf-8" || name == "utf8") {
    invocation.sourceEncoding = tsv::SourceEncoding::Utf8;
  } else if (name == "cp932") {
    invocation.sourceEncoding = tsv::SourceEncoding::Cp932;
  } else {
    return "--input-encoding takes utf-8 or cp932, not " + Quoted(value);
  }
  return {};
}

}  // namespace quildo::tool

namespace quildo::tool {

std::string TakeSourceKind(std::string_view value, Invocation& invocation) {
  // An unknown name gives an empty result, which is what the next line tests.
  invocation.sourceKind = SourceKindNamed(Lower(value));
  if (invocation.sourceKind) return {};
  return "--from takes tsv, dictd or stardict, not " + Quoted(value);
}

std::string TakeReportPath(std::string_view value, Invocation& invocation) {
  if (value.empty()) return "--report needs a file name";
  invocation.reportPath = std::string(value);
  return {};
}

std::string TakePronunciationForm(std::string_view value, Invocation& invocation) {
  const std::string name = Lower(value);
  if (name == "ascii") {
    invocation.pronunciations = sources::PronunciationForm::Ascii;
  } else if (name == "keep") {
    invocation.pronunciations = sources::PronunciationForm::Keep;
  } else if (name == "drop") {
    invocation.pronunciations = sources::PronunciationForm::Drop;
  } else {
    return "--pronunciation takes ascii, keep or drop, not " + Quoted(value);
  }
  return {};
}

// ADDR:PORT, an IPv6 address in brackets ("[::1]:2628"); PORT 0 takes any
// free port.
std::string TakeListenAddress(std::string_view value, Invocation& invocation) {
  const std::size_t colon = value.rfind(':');
  std::string_view address = colon == std::string_view::npos ? std::string_view() : value.substr(0, colon);
  if (address.size() > 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  const std::optional<std::uint16_t> port =
      colon == std::string_view::npos ? std::nullopt : ParseWord(value.substr(colon + 1));
  if (address.empty() || !port) return "--listen takes ADDRESS:PORT (127.0.0.1:2628, [::1]:2628), not " + Quoted(value);
  invocation.serve.address = std::string(address);
  invocation.serve.port = *port;
  return {};
}

std::string TakeMaxConnections(std::string_view value, Invocation& invocation) {
  const std::optional<unsigned long> count = ParseNumber(value);
  if (!count || *count < 1 || *count > kMaxServeConnections) {
    return "--max-connections needs a number from 1 to " + std::to_string(kMaxServeConnections);
  }
  invocation.serve.maxConnections = *count;
  return {};
}

std::string TakeIdleTimeout(std::string_view value, Invocation& invocation) {
  const std::optional<unsigned long> seconds = ParseNumber(value);
  if (!seconds || *seconds < 1 || *seconds > kMaxIdleSeconds) {
    return "--idle-timeout needs a number of seconds from 1 to " + std::to_string(kMaxIdleSeconds);
  }
  invocation.serve.idleTimeoutSeconds = static_cast<unsigned>(*seconds);
  return {};
}

std::string TakeAuthPath(std::string_view value, Invocation& invocation) {
  if (value.empty()) return "--auth needs a file name";
  invocation.serve.authPath = std::string(value);
  return {};
}

std::string TakeMatchKind(std::string_view value, Invocation& invocation) {
  invocation.match = search::MatchKindNamed(Lower(value));
  if (invocation.match) return {};
  return "--match takes glob, regex, suffix or substring, not " + Quoted(value);
}

std::string TakeMatchLimit(std::string_view value, Invocation& invocation) {
  std::size_t limit = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
    return "--limit needs a number of matches, not " + Quoted(value);
  }
  invocation.limit = limit;
  return {};
}

}  // namespace quildo::tool
