#define PCRE2_CODE_UNIT_WIDTH 8
#include "search/regex_pattern.h"

#include <pcre2.h>

#include <array>

#include "os/cp932_utf8_table.h"

namespace quildo::search {

struct RegexPattern::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  bool jit = false;
  ~Compiled() {
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
  }
};

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string ErrorText(int code) {
  std::array<PCRE2_UCHAR, 256> message{};
  pcre2_get_error_message(code, message.data(), message.size());
  return std::string(reinterpret_cast<const char*>(message.data()));
}

}  // namespace

RegexPattern::RegexPattern(std::unique_ptr<Compiled> compiled) : compiled_(std::move(compiled)) {}
RegexPattern::~RegexPattern() = default;

std::unique_ptr<RegexPattern> RegexPattern::Compile(std::string_view utf8, bool caseless, std::string& problem) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  const std::uint32_t options = PCRE2_UTF | (caseless ? PCRE2_CASELESS : 0u);
  auto compiled = std::make_unique<Compiled>();
  compiled->code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), options, &error, &offset, nullptr);
  if (compiled->code == nullptr) {
    problem = ErrorText(error) + " at offset " + std::to_string(offset);
    return nullptr;
  }
  // Without JIT (a processor it does not know) the interpreter matches.
  compiled->jit = pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE) == 0;
  compiled->matchData = pcre2_match_data_create_from_pattern(compiled->code, nullptr);
  if (compiled->matchData == nullptr) {
    problem = "no memory for the regular expression";
    return nullptr;
  }
  return std::unique_ptr<RegexPattern>(new RegexPattern(std::move(compiled)));
}

// Most headwords of most dictionaries are ASCII, which is UTF-8 as it
// stands: only the others are converted, through a table rather than
// iconv, and into kept storage. The table gives valid UTF-8 for any bytes,
// so PCRE2 need not check it again.
bool RegexPattern::Matches(std::string_view cp932) {
  std::string_view subject = cp932;
  if (!IsAscii(cp932)) {
    utf8_.clear();
    os::Cp932Utf8Table::Get().Append(cp932, utf8_);
    subject = utf8_;
  }
  const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
  const int rc = compiled_->jit ? pcre2_jit_match(compiled_->code, bytes, subject.size(), 0, PCRE2_NO_UTF_CHECK,
                                                  compiled_->matchData, nullptr)
                                : pcre2_match(compiled_->code, bytes, subject.size(), 0, PCRE2_NO_UTF_CHECK,
                                              compiled_->matchData, nullptr);
  return rc >= 0;
}

}  // namespace quildo::search
