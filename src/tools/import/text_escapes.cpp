#include "tools/import/text_escapes.h"

#include <cstdio>

#include "os/cp932_bytes.h"

namespace quildo::tsv {

namespace {

constexpr char kEscape = '\\';

bool IsControl(unsigned char b) { return b < 0x20 || b == 0x7F; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool IsCp932LeadByte(unsigned char b) { return os::IsCp932LeadByte(b); }

std::size_t Cp932CutPoint(std::string_view cp932, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < cp932.size()) {
    const std::size_t next = end + os::Cp932CharSizeAt(cp932, end);
    if (next > maxBytes) break;
    end = next;
  }
  return end;
}

std::string EscapeText(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size());
  for (std::size_t i = 0; i < cp932.size();) {
    const std::size_t length = os::Cp932CharSizeAt(cp932, i);
    const auto b = static_cast<unsigned char>(cp932[i]);
    if (length == 2 || (!IsControl(b) && b != kEscape)) {
      out.append(cp932.substr(i, length));
    } else if (b == kEscape) {
      out += "\\\\";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\r') {
      out += "\\r";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
    i += length;
  }
  return out;
}

std::string UnescapeText(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size());
  for (std::size_t i = 0; i < cp932.size();) {
    const std::size_t length = os::Cp932CharSizeAt(cp932, i);
    if (length == 2 || cp932[i] != kEscape || i + 1 == cp932.size()) {
      out.append(cp932.substr(i, length));
      i += length;
      continue;
    }
    const char next = cp932[i + 1];
    if (next == '\\') {
      out += '\\';
    } else if (next == 't') {
      out += '\t';
    } else if (next == 'n') {
      out += '\n';
    } else if (next == 'r') {
      out += '\r';
    } else if (next == 'x' && i + 3 < cp932.size() && HexDigit(cp932[i + 2]) >= 0 && HexDigit(cp932[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(cp932[i + 2]) * 16 + HexDigit(cp932[i + 3]));
      i += 4;
      continue;
    } else {
      out += kEscape;  // not an escape: the backslash stands for itself
      i += 1;
      continue;
    }
    i += 2;
  }
  return out;
}

}  // namespace quildo::tsv
