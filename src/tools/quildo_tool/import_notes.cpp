#include "tools/quildo_tool/import_notes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "tools/quildo_tool/count_text.h"

namespace quildo::tool {

namespace {

using sources::ImportedEntries;
using sources::NoteKind;
using sources::SourceNote;

// Left-out entries listed on standard error before the rest are only counted.
constexpr std::size_t kMaxListedNotes = 20;
// The characters of a source's text about itself shown in the summary.
constexpr std::size_t kMaxInformationShown = 100;
constexpr std::string_view kInformationLabel = "about the source, not imported as an entry: ";

const char* KindName(NoteKind kind) {
  switch (kind) {
    case NoteKind::Cut:
      return "cut";
    case NoteKind::Changed:
      return "changed";
    case NoteKind::LeftOut:
      return "left out";
  }
  return "noted";
}

std::string BuildCategory(BuildFailure reason) {
  switch (reason) {
    case BuildFailure::EmptyHeadword:
      return "an empty headword";
    case BuildFailure::ZeroByte:
      return "a zero byte in a field";
    case BuildFailure::EntryTooLarge:
      return "an entry larger than a block";
    default:
      return "the file is full";
  }
}

std::vector<const SourceNote*> InSourceOrder(const ImportedEntries& entries) {
  std::vector<const SourceNote*> notes;
  notes.reserve(entries.Notes.size());
  for (const SourceNote& note : entries.Notes) notes.push_back(&note);
  // The build's notes are added after those of the reading, so the list is not in source order by
  // itself. File decides first, then Number: file 0, number 9 comes before file 1, number 2. The
  // stable sort keeps notes on the same place in the order they were made.
  std::stable_sort(notes.begin(), notes.end(), [](const SourceNote* a, const SourceNote* b) {
    return a->At.File != b->At.File ? a->At.File < b->At.File : a->At.Number < b->At.Number;
  });
  return notes;
}

}  // namespace

void NoteLeftOut(const std::vector<LeftOutEntry>& leftOut, ImportedEntries& entries) {
  for (const LeftOutEntry& e : leftOut) {
    // e.Entry is an index into the entries given to the build, so Positions must run parallel to
    // that list.
    entries.Note(entries.Positions[e.Entry], NoteKind::LeftOut, BuildCategory(e.Reason), e.Message);
  }
}

std::size_t CountNotes(const ImportedEntries& entries, NoteKind kind) {
  std::size_t total = 0;
  for (const auto& [key, count] : entries.Counts) {
    if (key.first == kind) total += count;
  }
  return total;
}

std::vector<std::string> NoteSummary(const ImportedEntries& entries) {
  std::vector<std::string> lines;
  for (const NoteKind kind : {NoteKind::Cut, NoteKind::Changed, NoteKind::LeftOut}) {
    const std::size_t total = CountNotes(entries, kind);
    if (total == 0) continue;
    std::string line = std::string(KindName(kind)) + " " + Counted(total, "entry", "entries") + ":";
    const char* separator = " ";
    for (const auto& [key, count] : entries.Counts) {
      if (key.first != kind) continue;
      line += separator + std::to_string(count) + " " + key.second;
      separator = "; ";
    }
    if (kind == NoteKind::Cut && entries.CutBytes != 0) {
      line += " (" + std::to_string(entries.CutBytes) + " bytes cut in all)";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> InformationSummary(const ImportedEntries& entries) {
  std::vector<std::string> lines;
  for (const sources::SourceInformation& info : entries.Information) {
    std::string line = std::string(kInformationLabel) + info.Name;
    if (!info.Text.empty()) {
      std::size_t cut = std::min(info.Text.size(), kMaxInformationShown);
      while (cut < info.Text.size() && (static_cast<unsigned char>(info.Text[cut]) & 0xC0) == 0x80) --cut;
      line += ": " + info.Text.substr(0, cut) + (cut < info.Text.size() ? "…" : "");
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string LeftOutLine(std::size_t leftOut) {
  return "written; " + Counted(leftOut, "entry", "entries") + " left out: exit 1";
}

void ListLeftOut(const ImportedEntries& entries, const Terminal& terminal) {
  std::size_t listed = 0;
  std::size_t more = 0;
  for (const SourceNote* note : InSourceOrder(entries)) {
    if (note->Kind != NoteKind::LeftOut) continue;
    // With 23 left-out notes held, 20 are printed and more ends at 3.
    if (listed == kMaxListedNotes) {
      ++more;
      continue;
    }
    terminal.Complain(entries.Where(note->At) + ": " + note->Message);
    ++listed;
  }
  if (more != 0) terminal.Complain("and " + std::to_string(more) + " more left out; --report FILE lists every one");
}

int WriteReport(const std::string& path, const ImportedEntries& entries) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return errno;
  for (const SourceNote* note : InSourceOrder(entries)) {
    std::fprintf(file, "%s: %s: %s\n", entries.Where(note->At).c_str(), KindName(note->Kind), note->Message.c_str());
  }
  for (const sources::SourceInformation& info : entries.Information) {
    std::fprintf(file, "%s%s: %s\n", std::string(kInformationLabel).c_str(), info.Name.c_str(), info.Text.c_str());
  }
  const int error = std::ferror(file) != 0 ? EIO : 0;
  if (std::fclose(file) != 0 && error == 0) return errno;
  return error;
}

}  // namespace quildo::tool
