#include "tools/quildo_tool/json_output.h"

#include <cstdio>
#include <optional>

#include "os/cp932.h"
#include "os/utf8_char.h"

namespace quildo::tool {

namespace {

constexpr int kIndent = 2;

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    // Without the cast a byte from 0x80 up could be negative and index outside the table; 0x8F
    // gives "8f".
    const auto byte = static_cast<unsigned char>(ch);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

void AppendEscapedByte(std::string& out, char byte) {
  // Room for the backslash, the x, two digits and the closing zero.
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(byte));
  out += escape;
}

// name with every byte that starts no well-formed UTF-8 sequence as \xNN;
// nothing when every byte does.
std::optional<std::string> EscapedUtf8(std::string_view name) {
  std::string out;
  bool escaped = false;
  for (std::size_t at = 0; at < name.size();) {
    if (const std::optional<os::Utf8Char> c = os::Utf8CharAt(name, at)) {
      out.append(name.substr(at, c->Length));
      at += c->Length;
    } else {
      // Only one byte is passed over, so a good character right behind a bad byte is kept: the
      // bytes 61 FF 62 become a\xFFb.
      AppendEscapedByte(out, name[at]);
      escaped = true;
      ++at;
    }
  }
  if (!escaped) return std::nullopt;
  return out;
}

void PutWithBytes(JsonDocument& object, std::string_view key, std::string readable, std::string_view bytes) {
  object[std::string(key)] = std::move(readable);
  object[BytesMemberName(key)] = Hex(bytes);
}

std::string Dumped(const JsonDocument& document) {
  // Every text put in is valid UTF-8; replacing stands in for a throw.
  return document.dump(kIndent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string BytesMemberName(std::string_view key) { return std::string(key) + "_bytes"; }

void PutCp932Text(JsonDocument& object, std::string_view key, std::string_view cp932) {
  if (std::optional<std::string> utf8 = os::Utf8FromCp932(cp932)) {
    object[std::string(key)] = std::move(*utf8);
  } else {
    PutWithBytes(object, key, os::Utf8FromCp932Escaped(cp932), cp932);
  }
}

void PutFileName(JsonDocument& object, std::string_view key, std::string_view name) {
  if (std::optional<std::string> escaped = EscapedUtf8(name)) {
    PutWithBytes(object, key, std::move(*escaped), name);
  } else {
    object[std::string(key)] = std::string(name);
  }
}

void PrintJson(const JsonDocument& document) {
  const std::string text = Dumped(document) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void JsonArrayPrinter::Add(const JsonDocument& element) {
  // One level in: every line of the element indented once more. A text
  // holds no line break of its own, as JSON escapes it.
  std::string text(empty_ ? "[\n" : ",\n");
  text.append(kIndent, ' ');
  for (const char c : Dumped(element)) {
    text += c;
    if (c == '\n') text.append(kIndent, ' ');
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  empty_ = false;
}

void JsonArrayPrinter::Finish() {
  const std::string_view end = empty_ ? "[]\n" : "\n]\n";
  std::fwrite(end.data(), 1, end.size(), stdout);
}

}  // namespace quildo::tool
