#include "man_page.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "os/utf8_char.h"

namespace quildo::man {

namespace {

using Lines = std::vector<std::string_view>;

// The help texts indent the items under a heading by this much; the page's
// sections indent them already.
constexpr std::size_t kItemIndent = 2;

Lines SplitLines(std::string_view text) {
  Lines lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == text.npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The heading that line opens: one or two words of letters, only the first
// one capitalised, right before a colon.
std::optional<std::string_view> HeadingOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == line.npos || colon == 0 || !std::isupper(static_cast<unsigned char>(line[0]))) return std::nullopt;
  const std::string_view heading = line.substr(0, colon);
  int blanks = 0;
  for (const char c : heading.substr(1)) {
    if (c == ' ') {
      ++blanks;
    } else if (!std::islower(static_cast<unsigned char>(c))) {
      return std::nullopt;
    }
  }
  if (blanks > 1) return std::nullopt;
  return heading;
}

std::string SectionName(std::string_view heading) {
  if (heading == "Usage") return "SYNOPSIS";
  if (heading == "Exit codes") return "EXIT STATUS";
  return Upper(heading);
}

// Text for roff: a backslash and a minus sign as themselves, a character
// beyond ASCII by its code point (the page then reads the same whatever
// encoding the reader assumes), and no line taken for a request.
std::string Escaped(std::string_view line) {
  std::string out;
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) out += "\\&";
  for (std::size_t at = 0; at < line.size();) {
    const char c = line[at];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const std::optional<os::Utf8Char> character = os::Utf8CharAt(line, at);
      const std::size_t length = character ? character->Length : 1;
      char name[16];
      std::snprintf(name, sizeof name, "\\[u%04X]", character ? unsigned(character->CodePoint) : 0xFFFDu);
      out += name;
      at += length;
      continue;
    }
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    ++at;
  }
  return out;
}

std::string_view TrimmedLeft(std::string_view line, std::size_t columns) {
  std::size_t blanks = 0;
  while (blanks < columns && blanks < line.size() && line[blanks] == ' ') ++blanks;
  return line.substr(blanks);
}

class PageWriter {
 public:
  explicit PageWriter(std::string& page) : page_(page) {}

  void Section(const std::string& name) {
    EndSection();
    page_ += ".SH \"" + name + "\"\n.nf\n";
    open_ = true;
    pendingSpace_ = false;
  }
  // A blank line between paragraphs of a section.
  void Space() { pendingSpace_ = open_; }
  void Line(std::string_view line) {
    if (!open_) Section("DESCRIPTION");
    if (pendingSpace_) page_ += ".sp\n";
    pendingSpace_ = false;
    page_ += Escaped(line) + "\n";
  }
  void EndSection() {
    if (open_) page_ += ".fi\n";
    open_ = false;
  }

 private:
  std::string& page_;
  bool open_ = false;
  bool pendingSpace_ = false;
};

// The first paragraph, "PROGRAM: what it does", as one line.
std::string Summary(const Lines& lines, std::size_t& next, std::string_view program) {
  std::string summary;
  for (; next < lines.size() && !lines[next].empty(); ++next) {
    if (!summary.empty()) summary += ' ';
    summary += lines[next];
  }
  const std::string prefix = std::string(program) + ": ";
  if (summary.starts_with(prefix)) summary.erase(0, prefix.size());
  if (summary.ends_with('.')) summary.pop_back();
  return summary;
}

}  // namespace

std::string ManPageFromHelp(std::string_view help, std::string_view program, std::string_view version) {
  const Lines lines = SplitLines(help);
  std::string page = ".\\\" Made from the output of " + std::string(program) + " --help at build time.\n";
  page += ".TH \"" + Upper(program) + "\" 1 \"\" \"QUILDO " + std::string(version) + "\" \"User Commands\"\n";
  std::size_t next = 0;
  page += ".SH NAME\n" + Escaped(program) + " \\- " + Escaped(Summary(lines, next, program)) + "\n";
  PageWriter writer(page);
  bool paragraphStart = true;
  std::size_t indent = 0;  // of a heading's continuation lines
  for (; next < lines.size(); ++next) {
    const std::string_view line = lines[next];
    if (line.empty()) {
      writer.Space();
      paragraphStart = true;
      continue;
    }
    if (paragraphStart) {
      paragraphStart = false;
      if (const std::optional<std::string_view> heading = HeadingOf(line)) {
        writer.Section(SectionName(*heading));
        // Text on the heading's own line: its continuation lines stand
        // under it.
        const std::string_view rest = TrimmedLeft(line.substr(heading->size() + 1), 1);
        indent = rest.empty() ? kItemIndent : heading->size() + 2;
        if (!rest.empty()) writer.Line(rest);
        continue;
      }
      indent = 0;
    }
    writer.Line(TrimmedLeft(line, indent));
  }
  writer.EndSection();
  return page;
}

}  // namespace quildo::man
