#include "tools/quildo_tool/terminal.h"

#include <string>

#include "os/cp932.h"
#include "tools/quildo_tool/help_text.h"

namespace quildo::tool {

namespace {

bool IsControl(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F; }

// UTF-8 keeps every byte below 0x80 for itself, so controls can be escaped
// after the conversion.
std::string EscapeControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (!IsControl(c)) {
      out += ch;
      continue;
    }
    // Four characters and the closing NUL: ESC, 0x1B, becomes \x1B.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    out += escape;
  }
  return out;
}

void Write(std::FILE* stream, std::string_view bytes) {
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

}  // namespace

void Terminal::Print(std::string_view cp932) const {
  if (raw_) {
    Write(out_, cp932);
    return;
  }
  Write(out_, EscapeControls(os::Utf8FromCp932Escaped(cp932)));
}

void Terminal::PrintLine(std::string_view cp932) const {
  Print(cp932);
  Write(out_, LineEnd());
}

void Terminal::PrintWindowText(std::string_view cp932) const {
  static constexpr std::string_view kWindowLineEnd = "\r\n";
  std::string lines;
  lines.reserve(cp932.size());
  // The line ends must be exchanged before Print, which would otherwise show each CR as \x0D. A
  // last piece without CR LF is kept and gets no line end; with raw, LineEnd is CR LF again and
  // the text comes out unchanged.
  for (std::size_t at = 0; at < cp932.size();) {
    const std::size_t end = cp932.find(kWindowLineEnd, at);
    if (end == cp932.npos) {
      lines += cp932.substr(at);
      break;
    }
    lines += cp932.substr(at, end - at);
    lines += LineEnd();
    at = end + kWindowLineEnd.size();
  }
  Print(lines);
}

void Terminal::Report(std::string_view message) const {
  Write(out_, raw_ ? std::string(message) : EscapeControls(message));
  Write(out_, LineEnd());
}

void Terminal::Note(std::string_view cp932) const {
  Write(err_, EscapeControls(os::Utf8FromCp932Escaped(cp932)));
  Write(err_, "\n");
}

void Terminal::Complain(std::string_view message) const {
  std::string line(kProgramName);
  line += ": ";
  line += message;
  line += '\n';
  Write(err_, line);
}

}  // namespace quildo::tool
