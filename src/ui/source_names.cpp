#include "ui/source_names.h"

#include "os/cp932.h"

namespace quildo::ui {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string Tag(const std::string& name) { return "[" + name + "]"; }

}  // namespace

std::string FileShortName(std::string_view path) {
  if (const std::size_t slash = path.find_last_of('/'); slash != std::string_view::npos) {
    path.remove_prefix(slash + 1);
  }
  // A name that is all extension (".dic") keeps it: an empty tag says nothing.
  if (const std::size_t dot = path.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
    path = path.substr(0, dot);
  }
  return std::string(path);
}

namespace {

// The path of the file whose part path is, "words-2.dic" of "words.dic" as
// import divides a dictionary too large for one file; empty when path is
// no such part.
std::string WholePath(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  const std::size_t end =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) ? dot : path.size();
  std::size_t digits = end;
  while (digits > 0 && path[digits - 1] >= '0' && path[digits - 1] <= '9') --digits;
  if (digits == end || digits < 2 || path[digits - 1] != '-') return {};
  // Parts are numbered from 2: "-1" and "-02" are names of their own.
  if (path[digits] == '0' || (end - digits == 1 && path[digits] == '1')) return {};
  return std::string(path.substr(0, digits - 1)) + std::string(path.substr(end));
}

}  // namespace

SourceNames ShortNamesOf(const app::DictionarySet& set, const app::Preferences& preferences) {
  SourceNames names;
  if (!preferences.Sources || set.LexCount() < 2) return names;
  for (std::uint8_t slot = 1; slot <= set.LexCount(); ++slot) {
    const std::string_view path = set.Slot(slot).Name().view();
    // The parts of one dictionary are one dictionary to the user: a part
    // takes the name of the file it was divided from, when that is open too.
    const std::string whole = WholePath(path);
    std::uint8_t first = slot;
    for (std::uint8_t earlier = 1; earlier < slot && !whole.empty(); ++earlier) {
      if (set.Slot(earlier).Name().view() == whole) first = earlier;
    }
    if (first != slot) {
      names[slot] = names[first];
      continue;
    }
    // The preferences file is UTF-8; a name CP932 cannot hold is not used.
    const std::optional<std::string> own = os::Cp932FromUtf8(preferences.ShortNames[slot]);
    names[slot] = own && !own->empty() ? *own : FileShortName(path);
  }
  // One dictionary in several parts: its name tells nothing.
  bool oneName = true;
  for (std::uint8_t slot = 2; slot <= set.LexCount(); ++slot) oneName = oneName && names[slot] == names[1];
  if (oneName) names = {};
  return names;
}

bool AnyName(const SourceNames& names) {
  for (const std::string& name : names) {
    if (!name.empty()) return true;
  }
  return false;
}

void WriteSourcedList(const search::ResultList& list, std::string_view listText, const SourceNames& names,
                      std::string& text, std::vector<std::uint16_t>& lineEnds) {
  text.clear();
  lineEnds.clear();
  std::size_t start = 0;
  for (std::uint8_t i = 1; i <= list.Count; ++i) {
    const ResultEntry& entry = list.Entries[i];
    const std::size_t end = std::min<std::size_t>(entry.LineEnd, listText.size());
    // The mark and the headword, then the tag; a line the text has not got
    // stays without one.
    const std::size_t wordEnd = start + 1 + entry.Word.size();
    const std::string& name = entry.Slot < names.size() ? names[entry.Slot] : names[0];
    if (end > start && wordEnd <= end && !name.empty()) {
      text.append(listText.substr(start, wordEnd - start));
      text += ' ';
      text += Tag(name);
      text.append(listText.substr(wordEnd, end - wordEnd));
    } else if (end > start) {
      text.append(listText.substr(start, end - start));
    }
    lineEnds.push_back(static_cast<std::uint16_t>(text.size()));
    start = std::max(start, end);
  }
}

std::uint8_t EntryAtLineEnd(const std::vector<std::uint16_t>& lineEnds, std::int32_t offset) {
  for (std::size_t i = 0; i < lineEnds.size(); ++i) {
    if (offset <= static_cast<std::int32_t>(lineEnds[i])) return static_cast<std::uint8_t>(i + 1);
  }
  return 0;
}

std::int32_t ListTextOffset(const search::ResultList& list, const std::vector<std::uint16_t>& lineEnds,
                            std::int32_t offset) {
  const std::uint8_t entry = EntryAtLineEnd(lineEnds, offset);
  const auto engineEnd = [&list](std::size_t i) -> std::int32_t { return i == 0 ? 0 : list.Entries[i].LineEnd; };
  const auto sourcedEnd = [&lineEnds](std::size_t i) -> std::int32_t { return i == 0 ? 0 : lineEnds[i - 1]; };
  if (entry == 0) {
    const std::size_t last = lineEnds.size();
    return engineEnd(last) + (offset - sourcedEnd(last));
  }
  const std::int32_t into = offset - sourcedEnd(entry - 1u);
  return engineEnd(entry - 1u) + std::min(into, engineEnd(entry) - engineEnd(entry - 1u));
}

std::string SourcedTranslationText(std::string_view text, const std::vector<search::LineSource>& sources,
                                   const SourceNames& names) {
  std::string sourced;
  sourced.reserve(text.size() + sources.size() * 8);
  std::size_t line = 0;
  while (!text.empty()) {
    const std::size_t end = text.find(kLineEnd);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + kLineEnd.size();
    const std::uint8_t slot = line < sources.size() ? sources[line].Slot : 0;
    if (slot < names.size() && !names[slot].empty()) {
      sourced += Tag(names[slot]);
      sourced += ' ';
    }
    sourced.append(text.substr(0, next));
    text.remove_prefix(next);
    ++line;
  }
  return sourced;
}

std::optional<ResultEntry> HitAt(std::string_view text, const std::vector<search::LineSource>& sources,
                                 const SourceNames& names, std::size_t offset) {
  std::size_t start = 0;
  for (const search::LineSource& source : sources) {
    const std::size_t end = std::min(text.find(kLineEnd, start), text.size());
    if (start >= text.size()) return std::nullopt;
    if (offset <= end) {
      std::string_view line = text.substr(start, end - start);
      if (source.Slot < names.size() && !names[source.Slot].empty()) {
        line.remove_prefix(std::min(line.size(), Tag(names[source.Slot]).size() + 1));
      }
      ResultEntry hit;
      hit.Slot = source.Slot;
      hit.Word = Text(line.substr(0, source.WordBytes));
      if (line.size() > source.WordBytes) hit.Translation = Text(line.substr(source.WordBytes + 1));
      return hit;
    }
    start = end + kLineEnd.size();
  }
  return std::nullopt;
}

}  // namespace quildo::ui
