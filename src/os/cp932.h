#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/utf8_char.h"

namespace quildo::os {

// Conversion between the program's CP932 bytes and UTF-8, for the places
// where text meets a person (the screen, a terminal, a readable source file).

// Where and why a UTF-8 text could not be converted to CP932.
struct Cp932Refusal {
  std::size_t At = 0;  // byte offset in the UTF-8 text
  // The character that CP932 cannot hold; none when the bytes at At are not
  // valid UTF-8 or no character was looked at.
  std::optional<Utf8Char> Character;
  // Not 0 when the system's converter could not be opened (the errno of
  // iconv_open): then no character was looked at, and none is at fault.
  int ConverterError = 0;
};

// 0 when the system can convert between UTF-8 and CP932 both ways, else the
// errno of the iconv_open that failed. For a program that is about to
// convert a whole source and must not take a missing converter for text
// that CP932 cannot hold.
int Cp932ConverterError();

class Converter;

// Converters that keep one iconv descriptor for any number of texts, for
// readers of whole sources, where opening one per text would cost more than
// the conversions. Each serves one thread at a time.
class Cp932Encoder {
 public:
  Cp932Encoder();
  ~Cp932Encoder();
  Cp932Encoder(const Cp932Encoder&) = delete;
  Cp932Encoder& operator=(const Cp932Encoder&) = delete;

  // As Cp932FromUtf8.
  std::optional<std::string> Convert(std::string_view utf8, Cp932Refusal* refusal = nullptr);
  // Every character that CP932 cannot hold becomes `replacement` (CP932
  // bytes); replaced counts them. Nothing when utf8 is not valid UTF-8.
  std::optional<std::string> ConvertReplacing(std::string_view utf8, std::string_view replacement,
                                              std::size_t& replaced);

 private:
  // The CP932 form of every character outside ASCII, as iconv gives it,
  // asked once for each: a text is then converted without a call per
  // character. 0: none; below 0x100 a single byte; else a lead and a
  // trail byte.
  void FillTable();
  // The CP932 bytes of utf8 into out; false at the first character that
  // has none (refusal tells which) unless replacement is given.
  bool Encode(std::string_view utf8, const std::string_view* replacement, std::string& out, std::size_t& replaced,
              Cp932Refusal* refusal);

  Converter* converter_;
  std::vector<std::uint16_t> table_;
};

class Cp932Decoder {
 public:
  Cp932Decoder();
  ~Cp932Decoder();
  Cp932Decoder(const Cp932Decoder&) = delete;
  Cp932Decoder& operator=(const Cp932Decoder&) = delete;

  // As Utf8FromCp932.
  std::optional<std::string> Convert(std::string_view cp932);

 private:
  Converter* converter_;
};

// The CP932 bytes of utf8, or nothing when a character cannot be held by
// CP932 or utf8 is not valid UTF-8; refusal, when given, then tells where.
std::optional<std::string> Cp932FromUtf8(std::string_view utf8, Cp932Refusal* refusal = nullptr);

// The UTF-8 text of cp932, or nothing when it is not valid CP932.
std::optional<std::string> Utf8FromCp932(std::string_view cp932);

// As Utf8FromCp932, but every byte that does not start a valid character is
// shown as \xNN, so that any bytes can be printed without loss.
std::string Utf8FromCp932Escaped(std::string_view cp932);

}  // namespace quildo::os
