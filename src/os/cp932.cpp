#include "os/cp932.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "os/cp932_utf8_table.h"

namespace quildo::os {

// One iconv descriptor; closed when it goes.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) openError_ = errno != 0 ? errno : EINVAL;
  }
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // 0, or the errno of the iconv_open that failed.
  int OpenError() const { return openError_; }

  // Converts as much of in as it can. Returns the number of input bytes
  // consumed; everything was converted when that equals in.size().
  std::size_t Convert(std::string_view in, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return 0;
    // Puts the descriptor back in its initial state, as an earlier call may have stopped in the
    // middle of a text.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      // E2BIG just means that the buffer is full, so another round follows. Any other error, such
      // as an invalid sequence or one cut off at the end, stops with src at its first byte, which
      // makes the returned count the offset of the trouble.
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - srcLeft;
  }

 private:
  iconv_t cd_;
  int openError_ = 0;
};

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Both code pages keep the ASCII bytes as they are.
std::optional<std::string> Encode(Converter& converter, std::string_view utf8, Cp932Refusal* refusal) {
  std::string out;
  if (IsAscii(utf8)) return std::string(utf8);
  if (converter.OpenError() != 0) {
    if (refusal != nullptr) *refusal = {0, std::nullopt, converter.OpenError()};
    return std::nullopt;
  }
  const std::size_t consumed = converter.Convert(utf8, out);
  if (consumed != utf8.size()) {
    if (refusal != nullptr) *refusal = {consumed, Utf8CharAt(utf8, consumed)};
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> Decode(Converter& converter, std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  std::string out;
  if (converter.Convert(cp932, out) != cp932.size()) return std::nullopt;
  return out;
}

}  // namespace

namespace {

constexpr char32_t kTableSize = 0x10000;  // CP932 holds nothing past the BMP

}  // namespace

Cp932Encoder::Cp932Encoder() : converter_(new Converter("CP932", "UTF-8")) {}
Cp932Encoder::~Cp932Encoder() { delete converter_; }

void Cp932Encoder::FillTable() {
  table_.assign(kTableSize, 0);
  std::string utf8;
  std::string cp932;
  for (char32_t c = 0x80; c < kTableSize; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // no characters
    utf8.clear();
    cp932.clear();
    AppendUtf8(c, utf8);
    // A character without a CP932 code keeps 0, which Encode takes as "none"; U+0000 can't be
    // confused with it, since ASCII never reaches the table.
    if (converter_->Convert(utf8, cp932) != utf8.size()) continue;
    if (cp932.size() == 1) table_[c] = static_cast<unsigned char>(cp932[0]);
    if (cp932.size() == 2) {
      // The lead byte goes in the high half: U+3042 gives the bytes 82 A0 and is stored as 0x82A0.
      table_[c] = static_cast<std::uint16_t>((static_cast<unsigned char>(cp932[0]) << 8) |
                                             static_cast<unsigned char>(cp932[1]));
    }
  }
}

bool Cp932Encoder::Encode(std::string_view utf8, const std::string_view* replacement, std::string& out,
                          std::size_t& replaced, Cp932Refusal* refusal) {
  if (converter_->OpenError() != 0) {
    // An empty table would refuse every character as one CP932 cannot hold.
    if (refusal != nullptr) *refusal = {0, std::nullopt, converter_->OpenError()};
    return false;
  }
  if (table_.empty()) FillTable();
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[at]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++at;
      continue;
    }
    const std::optional<Utf8Char> c = Utf8CharAt(utf8, at);
    const std::uint16_t code = c && c->CodePoint < kTableSize ? table_[c->CodePoint] : 0;
    if (code == 0) {
      if (!c || replacement == nullptr) {
        if (refusal != nullptr) *refusal = {at, c};
        return false;
      }
      out += *replacement;
      ++replaced;
    } else if (code < 0x100) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
    at += c->Length;
  }
  return true;
}

std::optional<std::string> Cp932Encoder::Convert(std::string_view utf8, Cp932Refusal* refusal) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  std::size_t replaced = 0;
  if (!Encode(utf8, nullptr, out, replaced, refusal)) return std::nullopt;
  return out;
}

std::optional<std::string> Cp932Encoder::ConvertReplacing(std::string_view utf8, std::string_view replacement,
                                                          std::size_t& replaced) {
  replaced = 0;
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  if (!Encode(utf8, &replacement, out, replaced, nullptr)) return std::nullopt;
  return out;
}

Cp932Decoder::Cp932Decoder() : converter_(new Converter("UTF-8", "CP932")) {}
Cp932Decoder::~Cp932Decoder() { delete converter_; }

std::optional<std::string> Cp932Decoder::Convert(std::string_view cp932) { return Decode(*converter_, cp932); }

// ASCII needs no descriptor: opening the first one loads the code page's
// module, a tenth of a millisecond of a short command's run.
std::optional<std::string> Cp932FromUtf8(std::string_view utf8, Cp932Refusal* refusal) {
  if (IsAscii(utf8)) return std::string(utf8);
  Converter converter("CP932", "UTF-8");
  return Encode(converter, utf8, refusal);
}

std::optional<std::string> Utf8FromCp932(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  Converter converter("UTF-8", "CP932");
  return Decode(converter, cp932);
}

int Cp932ConverterError() {
  if (const int error = Converter("CP932", "UTF-8").OpenError(); error != 0) return error;
  return Converter("UTF-8", "CP932").OpenError();
}

namespace {

// A process that converts many texts (a listing of every hit, an export)
// pays once for the table of every character, a few milliseconds, instead
// of opening a converter for each text; one that converts a few lines
// never builds it.
constexpr unsigned kConversionsBeforeTable = 256;

bool ConvertsMany() {
  static std::atomic<unsigned> conversions{0};
  return conversions.load(std::memory_order_relaxed) >= kConversionsBeforeTable ||
         conversions.fetch_add(1, std::memory_order_relaxed) >= kConversionsBeforeTable;
}

}  // namespace

std::string Utf8FromCp932Escaped(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  if (ConvertsMany()) {
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    Cp932Utf8Table::Get().AppendEscaped(cp932, out);
    return out;
  }
  Converter converter("UTF-8", "CP932");
  std::string out;
  while (!cp932.empty()) {
    const std::size_t consumed = converter.Convert(cp932, out);
    cp932.remove_prefix(consumed);
    if (cp932.empty()) break;
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(cp932.front()));
    out += escape;
    cp932.remove_prefix(1);
  }
  return out;
}

}  // namespace quildo::os
