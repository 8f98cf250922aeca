#include "tools/import/markup_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "os/utf8_char.h"

namespace quildo::sources {

namespace {

// Tags whose start or end begins a new line of the definition.
constexpr std::array<std::string_view, 15> kLineTags = {"br", "p",  "div", "li", "tr", "dd",         "dt", "h1",
                                                        "h2", "h3", "h4",  "h5", "h6", "blockquote", "def"};
constexpr std::array<std::string_view, 2> kHiddenTags = {"script", "style"};
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities = {{
    {"lt", "<"},
    {"gt", ">"},
    {"amp", "&"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", " "},
}};
constexpr std::size_t kMaxEntityLength = 10;

std::string TagName(std::string_view tag) {
  std::size_t at = 0;
  if (at < tag.size() && tag[at] == '/') ++at;
  std::string name;
  while (at < tag.size() && std::isalnum(static_cast<unsigned char>(tag[at]))) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[at])));
    ++at;
  }
  return name;
}

template <std::size_t N>
bool IsOneOf(const std::string& name, const std::array<std::string_view, N>& names) {
  for (const std::string_view n : names) {
    if (name == n) return true;
  }
  return false;
}

// The text of the entity whose name (between & and ;) is given; false for
// one that is not known, which then stays as it is.
bool ReadEntity(std::string_view name, std::string& out) {
  for (const auto& [entity, text] : kEntities) {
    if (name == entity) {
      out += text;
      return true;
    }
  }
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
  if (error != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  os::AppendUtf8(static_cast<char32_t>(value), out);
  return true;
}

// Where the text after the end tag of name lies, from at on; the end of
// the markup when there is none.
std::size_t EndOfHidden(std::string_view markup, std::size_t at, const std::string& name) {
  for (std::size_t open = markup.find("</", at); open != std::string_view::npos; open = markup.find("</", open + 2)) {
    if (TagName(markup.substr(open + 1)) != name) continue;
    const std::size_t close = markup.find('>', open);
    return close == std::string_view::npos ? markup.size() : close + 1;
  }
  return markup.size();
}

}  // namespace

std::string TextOfMarkup(std::string_view markup) {
  std::string out;
  out.reserve(markup.size());
  std::size_t at = 0;
  while (at < markup.size()) {
    const char c = markup[at];
    if (c == '<') {
      const std::size_t close = markup.find('>', at);
      if (close == std::string_view::npos) break;  // a tag cut short: the rest is no text
      const std::string_view tag = markup.substr(at + 1, close - at - 1);
      const std::string name = TagName(tag);
      at = close + 1;
      if (IsOneOf(name, kHiddenTags) && !tag.starts_with('/') && !tag.ends_with('/')) {
        // Their contents are no markup: only their end tag ends them.
        at = EndOfHidden(markup, at, name);
      } else if (IsOneOf(name, kLineTags)) {
        out += '\n';
      }
      continue;
    }
    if (c == '&') {
      const std::size_t semicolon = markup.find(';', at);
      if (semicolon != std::string_view::npos && semicolon - at - 1 <= kMaxEntityLength &&
          ReadEntity(markup.substr(at + 1, semicolon - at - 1), out)) {
        at = semicolon + 1;
        continue;
      }
    }
    out += c;
    ++at;
  }
  return out;
}

}  // namespace quildo::sources
