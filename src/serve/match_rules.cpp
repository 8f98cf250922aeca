#include "serve/match_rules.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <charconv>

#include "os/cp932_bytes.h"

namespace quildo::serve {
namespace {

constexpr std::size_t kSoundexDigits = 3;
// Enough for any headword against any sane pattern; a pattern that needs
// more for one headword counts as not matching it.
constexpr std::uint32_t kMatchLimit = 20000;
constexpr std::uint32_t kDepthLimit = 2000;
constexpr char kCountSeparator = '#';

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The Soundex digit of each letter a to z; "0" for the vowels, y, h and w,
// which have none.
constexpr std::string_view kSoundexDigitOf = "01230120022455012623010202";

// 0 for a letter without a digit.
char SoundexCode(char lower) {
  const char digit = kSoundexDigitOf[static_cast<std::size_t>(lower - 'a')];
  return digit == '0' ? 0 : digit;
}

bool PartsWords(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '/' || c == '(' || c == ')'; }

std::optional<std::size_t> Number(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Copies a bracket expression that starts at pattern[at] ("[") as a PCRE2
// class; returns the position after it, or npos when it is not closed.
std::size_t CopyBracket(std::string_view pattern, std::size_t at, std::string& out) {
  std::size_t k = at + 1;
  out += '[';
  if (k < pattern.size() && pattern[k] == '^') out += pattern[k++];
  // A "]" first in the list is one of its members.
  if (k < pattern.size() && pattern[k] == ']') {
    out += "\\]";
    ++k;
  }
  while (k < pattern.size() && pattern[k] != ']') {
    const char c = pattern[k];
    if (c == '[' && k + 1 < pattern.size() &&
        (pattern[k + 1] == ':' || pattern[k + 1] == '.' || pattern[k + 1] == '=')) {
      const char kind = pattern[k + 1];
      const std::size_t close = pattern.find(std::string{kind, ']'}, k + 2);
      if (close == std::string_view::npos) return std::string_view::npos;
      out.append(pattern.substr(k, close + 2 - k));
      k = close + 2;
      continue;
    }
    // POSIX knows no escapes inside brackets.
    if (c == '\\' || c == '[') out += '\\';
    out += c;
    ++k;
  }
  if (k >= pattern.size()) return std::string_view::npos;
  out += ']';
  return k + 1;
}

}  // namespace

std::string Soundex(std::string_view word) {
  std::string code;
  char last = 0;
  for (const char raw : word) {
    if (!IsAsciiLetter(raw)) continue;
    const char c = Lower(raw);
    if (code.empty()) {
      code += static_cast<char>(c - ('a' - 'A'));
      last = SoundexCode(c);
      continue;
    }
    // h and w do not part letters of one code; vowels do.
    if (c == 'h' || c == 'w') continue;
    const char digit = SoundexCode(c);
    if (digit != 0 && digit != last) code += digit;
    last = digit;
    if (code.size() == 1 + kSoundexDigits) break;
  }
  if (!code.empty()) code.resize(1 + kSoundexDigits, '0');
  return code;
}

std::vector<std::string_view> HeadwordWords(std::string_view folded) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t k = 0; k <= folded.size(); ++k) {
    // Trail bytes of CP932 are 0x40 and above, so these ASCII marks are
    // never half of a character.
    if (k < folded.size() && !PartsWords(folded[k])) {
      if (k < folded.size() && os::IsCp932LeadByte(static_cast<std::uint8_t>(folded[k]))) ++k;
      continue;
    }
    if (k > start) words.push_back(folded.substr(start, std::min(k, folded.size()) - start));
    start = k + 1;
  }
  return words;
}

std::optional<CountedPrefix> ParseCountedPrefix(std::string_view text) {
  const std::size_t first = text.find(kCountSeparator);
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(kCountSeparator, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::optional<std::size_t> skip = Number(text.substr(0, first));
  const std::optional<std::size_t> count = Number(text.substr(first + 1, second - first - 1));
  if (!skip || !count) return std::nullopt;
  return CountedPrefix{*skip, *count, std::string(text.substr(second + 1))};
}

std::string PosixToPcre(std::string_view pattern, HeadwordPattern::Syntax syntax) {
  const bool basic = syntax == HeadwordPattern::Syntax::Basic;
  std::string out;
  bool atStart = true;  // where a basic "*" stands for itself
  for (std::size_t k = 0; k < pattern.size();) {
    const char c = pattern[k];
    if (c == '[') {
      const std::size_t next = CopyBracket(pattern, k, out);
      if (next == std::string_view::npos) return std::string(pattern);  // let the compiler refuse it
      k = next;
      atStart = false;
      continue;
    }
    if (c == '\\' && k + 1 < pattern.size()) {
      const char e = pattern[k + 1];
      const bool group = e == '(' || e == ')' || e == '{' || e == '}' || e == '|';
      if (basic && group) {
        out += e;
      } else if (basic && (e == '+' || e == '?')) {
        out += e;  // GNU's basic \+ and \?
      } else {
        out += '\\';
        out += e;
      }
      atStart = basic && e == '(';
      k += 2;
      continue;
    }
    if (basic && (c == '(' || c == ')' || c == '{' || c == '}' || c == '|' || c == '+' || c == '?')) {
      out += '\\';
      out += c;
    } else if (basic && c == '*' && atStart) {
      out += "\\*";
    } else {
      out += c;
    }
    atStart = basic && c == '^' && out.size() == 1;
    ++k;
  }
  return out;
}

struct HeadwordPattern::Compiled {
  pcre2_code* Code = nullptr;
  pcre2_match_context* Context = nullptr;
  ~Compiled() {
    pcre2_match_context_free(Context);
    pcre2_code_free(Code);
  }
};

std::optional<HeadwordPattern> HeadwordPattern::Compile(std::string_view pattern, Syntax syntax) {
  const std::string translated = PosixToPcre(pattern, syntax);
  int error = 0;
  PCRE2_SIZE offset = 0;
  auto compiled = std::make_shared<Compiled>();
  compiled->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(),
                                 PCRE2_UTF | PCRE2_CASELESS | PCRE2_DOLLAR_ENDONLY | PCRE2_MATCH_INVALID_UTF, &error,
                                 &offset, nullptr);
  if (compiled->Code == nullptr) return std::nullopt;
  compiled->Context = pcre2_match_context_create(nullptr);
  if (compiled->Context == nullptr) return std::nullopt;
  pcre2_set_match_limit(compiled->Context, kMatchLimit);
  pcre2_set_depth_limit(compiled->Context, kDepthLimit);
  return HeadwordPattern(std::move(compiled));
}

bool HeadwordPattern::Matches(std::string_view utf8) const {
  // One match data per thread, big enough for the whole match only.
  struct MatchData {
    pcre2_match_data* Data = pcre2_match_data_create(1, nullptr);
    ~MatchData() { pcre2_match_data_free(Data); }
  };
  thread_local const MatchData match;
  if (match.Data == nullptr) return false;
  const int result = pcre2_match(compiled_->Code, reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), 0, 0,
                                 match.Data, compiled_->Context);
  return result >= 0;
}

}  // namespace quildo::serve
