#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>

#include "os/cp932.h"
#include "script.h"

namespace quildo::rc {

namespace {

// Quoted keeps 12 and "12" apart: Number refuses a text, and Cp932 refuses a bare word.
struct Token {
  std::string Value;
  bool Quoted = false;
};

// The writer looks kinds up with at(), which throws for a missing key, so a kind added here needs
// an entry in its table too.
constexpr std::array<std::string_view, 5> kControlKinds = {"ENTRYFIELD", "PUSHBUTTON", "CHECKBOX", "MLE", "STATIC"};

bool Unescape(char c, char& out) {
  switch (c) {
    case 'r':
      out = '\r';
      return true;
    case 'n':
      out = '\n';
      return true;
    case 't':
      out = '\t';
      return true;
    case '"':
      out = '"';
      return true;
    case '\\':
      out = '\\';
      return true;
    default:
      return false;
  }
}

// Words and quoted texts of one line; a '#' outside a text ends it.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& problem) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token token;
    if (c == '"') {
      token.Quoted = true;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        char ch = line[i];
        if (ch == '\\') {
          if (i + 1 >= line.size() || !Unescape(line[i + 1], ch)) {
            problem = "unknown escape in a text";
            return false;
          }
          ++i;
        }
        token.Value.push_back(ch);
      }
      if (i >= line.size()) {
        problem = "a text is not closed";
        return false;
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token.Value.push_back(line[i++]);
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

// Meant for a single Run: the cursor, the problem and the ids are never reset.
class Reader {
 public:
  // Without a further LF, end is clamped to the size and start moves past it, which ends the loop.
  // A final LF adds an empty line that NextLine skips; a CR stays and counts as a blank in
  // Tokenize.
  explicit Reader(const std::string& source) {
    std::size_t start = 0;
    while (start <= source.size()) {
      const std::size_t end = std::min(source.find('\n', start), source.size());
      lines_.push_back(source.substr(start, end - start));
      start = end + 1;
    }
  }
  bool Run(Script& script, std::string& problem);

 private:
  bool NextLine(std::vector<Token>& tokens);
  bool Fail(const std::string& what);
  bool Number(const Token& token, long& value);
  bool ReadId(const std::vector<Token>& t, std::vector<NamedId>& ids);
  bool Cp932(const Token& token, std::string& bytes);
  bool ReadMenuItems(std::vector<MenuItem>& items);
  bool ReadDialog(const std::vector<Token>& head, Dialog& dialog);
  bool ReadControl(const std::vector<Token>& tokens, Control& control);

  std::vector<std::string> lines_;
  std::size_t line_ = 0;  // the line last read, from 1
  // Empty as long as nothing failed; callers use this to tell the end of the script from an error.
  std::string problem_;
  std::map<std::string, long> ids_;
};

// Always false, so that a caller can record the problem and give up in one return.
bool Reader::Fail(const std::string& what) {
  problem_ = std::to_string(line_) + ": " + what;
  return false;
}

// On true there is at least one token, so callers may read t[0] unchecked. False means either the
// end of the script or a line that could not be split, and only problem_ tells which.
bool Reader::NextLine(std::vector<Token>& tokens) {
  while (line_ < lines_.size()) {
    tokens.clear();
    std::string what;
    ++line_;
    if (!Tokenize(lines_[line_ - 1], tokens, what)) return Fail(what);
    if (!tokens.empty()) return true;
  }
  return false;
}

// A number, or the name of an id defined before.
bool Reader::Number(const Token& token, long& value) {
  if (const auto named = ids_.find(token.Value); !token.Quoted && named != ids_.end()) {
    value = named->second;
    return true;
  }
  char* end = nullptr;
  value = std::strtol(token.Value.c_str(), &end, 10);
  // The whole token must be used up: 12a and 0x10 are refused, while -5 passes, so a position may
  // be negative.
  if (token.Quoted || token.Value.empty() || *end != '\0') {
    return Fail("\"" + token.Value + "\" is no number and no id defined before");
  }
  return true;
}

bool IsIdName(const Token& token) {
  if (token.Quoted || token.Value.empty() || !std::isupper(static_cast<unsigned char>(token.Value[0]))) return false;
  return std::all_of(token.Value.begin(), token.Value.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool Reader::ReadId(const std::vector<Token>& t, std::vector<NamedId>& ids) {
  NamedId id;
  if (t.size() != 3 || !IsIdName(t[1])) return Fail("an id is ID Name number, the name in letters and digits");
  // The value may itself be an earlier name. The new name is entered only afterwards, so it cannot
  // refer to itself.
  if (!Number(t[2], id.Value)) return false;
  // The writer emits the value as a std::uint16_t constant.
  if (id.Value < 0 || id.Value > 0xFFFF) return Fail("an id is a number from 0 to 65535");
  id.Name = t[1].Value;
  if (!ids_.emplace(id.Name, id.Value).second) return Fail("the id " + id.Name + " is defined twice");
  ids.push_back(std::move(id));
  return true;
}

// A character without a CP932 form fails the script and is not replaced.
bool Reader::Cp932(const Token& token, std::string& bytes) {
  if (!token.Quoted) return Fail("a text in quotes was expected, not " + token.Value);
  const std::optional<std::string> converted = os::Cp932FromUtf8(token.Value);
  if (!converted) return Fail("\"" + token.Value + "\" cannot be written in CP932");
  bytes = *converted;
  return true;
}

// Reads up to the END of its own level. A SUBMENU line calls this again for its children, so each
// nested END closes the innermost open submenu.
bool Reader::ReadMenuItems(std::vector<MenuItem>& items) {
  std::vector<Token> t;
  while (NextLine(t)) {
    if (t[0].Value == "END" && t.size() == 1) return true;
    MenuItem item;
    item.Kind = t[0].Value;
    if (item.Kind != "SUBMENU" && item.Kind != "COMMAND" && item.Kind != "CLOSE") {
      return Fail("unknown menu item " + item.Kind);
    }
    if (t.size() != 3 || !Number(t[1], item.Id) || !Cp932(t[2], item.Bytes)) {
      // Number and Cp932 have already recorded a more exact problem; the general one is for a
      // wrong count of tokens.
      return problem_.empty() ? Fail("a menu item is KIND id \"text\"") : false;
    }
    if (item.Kind == "SUBMENU" && !ReadMenuItems(item.Items)) return false;
    items.push_back(std::move(item));
  }
  return problem_.empty() ? Fail("END missing") : false;
}

bool Reader::ReadControl(const std::vector<Token>& t, Control& control) {
  control.Kind = t[0].Value;
  if (std::find(kControlKinds.begin(), kControlKinds.end(), control.Kind) == kControlKinds.end()) {
    return Fail("unknown control " + control.Kind);
  }
  // Kind, five numbers and the text make seven; flags are optional.
  if (t.size() < 7) return Fail("a control is KIND id x y cx cy FLAGS \"text\"");
  long* const fields[] = {&control.Id, &control.X, &control.Y, &control.Cx, &control.Cy};
  for (std::size_t i = 0; i < 5; ++i) {
    if (!Number(t[i + 1], *fields[i])) return false;
  }
  // Flags lie between the numbers and the last token: with eight tokens only t[6] is one. They are
  // not checked here; the writer turns an unknown one into an UNKNOWN_FLAG_ name.
  for (std::size_t i = 6; i + 1 < t.size(); ++i) control.Flags.push_back(t[i].Value);
  return Cp932(t.back(), control.Bytes);
}

// head is the DIALOG line, already split and laid out like a control's; the lines after it are
// controls until END.
bool Reader::ReadDialog(const std::vector<Token>& head, Dialog& dialog) {
  if (head.size() < 7) return Fail("a dialog is DIALOG id x y cx cy FLAGS \"title\"");
  long* const fields[] = {&dialog.Id, &dialog.X, &dialog.Y, &dialog.Cx, &dialog.Cy};
  for (std::size_t i = 0; i < 5; ++i) {
    if (!Number(head[i + 1], *fields[i])) return false;
  }
  for (std::size_t i = 6; i + 1 < head.size(); ++i) dialog.Flags.push_back(head[i].Value);
  if (!Cp932(head.back(), dialog.Title)) return false;
  std::vector<Token> t;
  while (NextLine(t)) {
    if (t[0].Value == "END" && t.size() == 1) return true;
    Control control;
    if (!ReadControl(t, control)) return false;
    dialog.Controls.push_back(std::move(control));
  }
  return problem_.empty() ? Fail("END missing") : false;
}

bool Reader::Run(Script& script, std::string& problem) {
  std::vector<Token> t;
  bool ok = true;
  while (ok && NextLine(t)) {
    if (t[0].Value == "ID") {
      ok = ReadId(t, script.Ids);
    } else if (t[0].Value == "TEXT") {
      Text text;
      ok = t.size() == 3 && !t[1].Quoted ? Cp932(t[2], text.Bytes) : Fail("a text is TEXT name \"text\"");
      text.Name = t[1].Value;
      script.Texts.push_back(std::move(text));
    } else if (t[0].Value == "MENU") {
      Menu menu;
      ok = t.size() == 2 && Number(t[1], menu.Id) && ReadMenuItems(menu.Items);
      script.Menus.push_back(std::move(menu));
    } else if (t[0].Value == "DIALOG") {
      Dialog dialog;
      ok = ReadDialog(t, dialog);
      script.Dialogs.push_back(std::move(dialog));
    } else {
      ok = Fail("unknown statement " + t[0].Value);
    }
  }
  // A line that could not be split ends the loop with ok still true, so problem_ has the last
  // word. After a failure, script may hold a partly read statement.
  if (!problem_.empty()) ok = false;
  problem = problem_;
  return ok;
}

}  // namespace

bool ReadScript(const std::string& source, Script& script, std::string& problem) {
  return Reader(source).Run(script, problem);
}

}  // namespace quildo::rc
