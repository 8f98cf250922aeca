#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quildo::os {

// CP932 to UTF-8 for texts converted by the million (every headword of a
// scan), where a call into iconv for each would cost more than the match
// it is made for: every character's UTF-8 is asked of the system's
// converter once, when the table is first used, and a text is then
// converted by looking its characters up.
class Cp932Utf8Table {
 public:
  // The table, made on first use (thread-safe).
  static const Cp932Utf8Table& Get();

  // Appends the UTF-8 of cp932 to out. A byte that starts no character
  // becomes U+FFFD, so that the result is always valid UTF-8.
  void Append(std::string_view cp932, std::string& out) const;
  // The same with such a byte written as \xNN, as Utf8FromCp932Escaped
  // writes it.
  void AppendEscaped(std::string_view cp932, std::string& out) const;

 private:
  Cp932Utf8Table();

  // A character's UTF-8: at most three bytes for CP932; Size 0 for none.
  struct Utf8Bytes {
    std::uint8_t Size = 0;
    std::array<char, 3> Bytes{};
  };
  void Put(Utf8Bytes& entry, std::string_view utf8);
  template <typename Invalid>
  void Convert(std::string_view cp932, std::string& out, Invalid invalid) const;

  std::array<Utf8Bytes, 256> single_{};
  // By lead byte (0x80..0xFF) and trail byte.
  std::vector<Utf8Bytes> double_;
};

}  // namespace quildo::os
