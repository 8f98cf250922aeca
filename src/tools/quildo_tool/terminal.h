#pragma once

#include <cstdio>
#include <string_view>

namespace quildo::tool {

// Where the tool's output meets the terminal. The dictionary's text is CP932;
// with raw it is written as it stands, otherwise as UTF-8.
class Terminal {
 public:
  explicit Terminal(bool raw, std::FILE* out = stdout, std::FILE* err = stderr) : raw_(raw), out_(out), err_(err) {}

  // CR LF with raw, as the program's own texts end their lines; LF otherwise.
  std::string_view LineEnd() const { return raw_ ? "\r\n" : "\n"; }

  // cp932 on standard output. Converted, bytes that are no CP932 character
  // and control characters other than LF and TAB print as \xNN, so that a
  // damaged file can neither hide bytes nor steer the terminal.
  void Print(std::string_view cp932) const;
  void PrintLine(std::string_view cp932) const;
  // A text of the window's (cp932, its lines ended with CR LF) with the
  // terminal's line ends.
  void PrintWindowText(std::string_view cp932) const;
  // One line on standard output of text that is already terminal text (it
  // quotes arguments and file names as given); converted, controls print
  // as \xNN.
  void Report(std::string_view message) const;
  // One line on standard error, "quildo-tool: " and message; the message is
  // already terminal text.
  void Complain(std::string_view message) const;
  // One line on standard error, the message alone: what the tool did
  // besides what it was asked, or a note on output that is complete as far
  // as it goes.
  void Note(std::string_view message) const;

 private:
  bool raw_;
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace quildo::tool
