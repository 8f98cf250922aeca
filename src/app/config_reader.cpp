#include "app/config_reader.h"

#include <algorithm>

namespace quildo::app {
namespace {

constexpr std::uint8_t kCR = 0x0D;
constexpr std::uint8_t kLF = 0x0A;
constexpr char kCtrlZ = 0x1A;
constexpr std::uint8_t kBlank = 0x20;

constexpr std::uint32_t kMaxDecimalMagnitude = 0x7FFFFFFF;  // 2^31 - 1
constexpr std::size_t kMaxHexDigits = 8;

// A line ends at a CR (with the LF behind it, if any) or at a LF alone.
bool EndsLine(std::uint8_t byte) { return byte == kCR || byte == kLF; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of one number text (non-empty, no byte up to 0x20); false when
// it is malformed.
bool ParseNumber(std::string_view text, std::int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::uint32_t magnitude = 0;
  if (!text.empty() && text.front() == '$') {
    text.remove_prefix(1);
    if (text.empty() || text.size() > kMaxHexDigits) return false;
    for (const char c : text) {
      const int digit = HexDigitValue(c);
      if (digit < 0) return false;
      magnitude = magnitude << 4 | static_cast<std::uint32_t>(digit);
    }
  } else {
    if (text.empty()) return false;
    std::uint64_t decimal = 0;  // never above 10 * (2^31 - 1) + 9 before the test
    for (const char c : text) {
      if (c < '0' || c > '9') return false;
      decimal = decimal * 10 + static_cast<std::uint64_t>(c - '0');
      if (decimal > kMaxDecimalMagnitude) return false;
    }
    magnitude = static_cast<std::uint32_t>(decimal);
  }
  // Unsigned negation, then the two's complement reading of the 32 bits.
  value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}

}  // namespace

ConfigReader::ConfigReader(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find(kCtrlZ))) {}

std::int32_t ConfigReader::ReadInteger() {
  if (failed_) return 0;
  while (position_ < bytes_.size() && At(position_) <= kBlank) ++position_;
  if (position_ >= bytes_.size()) return 0;
  const std::size_t start = position_;
  const std::size_t limit = std::min(bytes_.size(), start + kMaxNumberText);
  while (position_ < limit && At(position_) > kBlank) ++position_;
  std::int32_t value = 0;
  if (!ParseNumber(bytes_.substr(start, position_ - start), value)) {
    failed_ = true;
    return 0;
  }
  return value;
}

void ConfigReader::SkipLine() {
  if (failed_) return;
  while (position_ < bytes_.size() && !EndsLine(At(position_))) ++position_;
  if (position_ >= bytes_.size()) return;
  const bool cr = At(position_) == kCR;
  ++position_;  // the CR, or a LF alone
  if (cr && position_ < bytes_.size() && At(position_) == kLF) ++position_;
}

Text ConfigReader::ReadLine() {
  if (failed_) return Text();
  const std::size_t start = position_;
  const std::size_t limit = std::min(bytes_.size(), start + kMaxLine);
  while (position_ < limit && !EndsLine(At(position_))) ++position_;
  return Text(bytes_.substr(start, position_ - start));
}

}  // namespace quildo::app
