#include "tools/import/stardict_source.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "tools/import/definition_text.h"
#include "tools/import/dict_data.h"
#include "tools/import/markup_text.h"
#include "tools/import/source_input.h"

namespace quildo::sources {

namespace {

constexpr std::string_view kIfoSuffix = ".ifo";
constexpr std::string_view kIfoMagic = "StarDict's dict ifo file";
constexpr std::size_t kSizeBytes = 4;
constexpr std::size_t kSynIndexBytes = 4;
constexpr std::int64_t kNoEntry = -1;

std::string FirstThatExists(const std::string& base, std::initializer_list<const char*> suffixes) {
  for (const char* suffix : suffixes) {
    if (PathExists(base + suffix)) return base + suffix;
  }
  return {};
}

// Does no bounds check, so callers first make sure that at + count lies within bytes. The cast to
// unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher bits. The
// bytes 00 00 01 02 give 258.
std::uint64_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Ifo {
  std::string Version;
  std::uint64_t WordCount = 0;
  // Stays unset when the .ifo has no such key; ReadIdx then skips its size check.
  std::optional<std::uint64_t> IdxFileSize;
  std::size_t OffsetBytes = 4;
  std::string SameTypeSequence;
};

// The whole text must be digits: "12x", "-1", an empty text and a value past 64 bits all give
// nothing.
std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string ReadIfo(const std::string& path, Ifo& ifo) {
  std::string text;
  if (const int error = ReadToEnd(path, text); error != 0) return path + ": cannot read: " + std::strerror(error);
  std::map<std::string, std::string, std::less<>> values;
  std::string_view rest = text;
  bool first = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (first && line != kIfoMagic)
      return path + ": not a StarDict .ifo file (its first line is not \"" + std::string(kIfoMagic) + "\")";
    first = false;
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) values[std::string(line.substr(0, equals))] = line.substr(equals + 1);
  }
  if (first) return path + ": empty, not a StarDict .ifo file";
  ifo.Version = values["version"];
  if (ifo.Version != "2.4.2" && ifo.Version != "3.0.0") {
    return path + ": StarDict version \"" + ifo.Version + "\" is not known (2.4.2 and 3.0.0 are)";
  }
  const auto words = Number(values["wordcount"]);
  if (!words) return path + ": no valid wordcount";
  ifo.WordCount = *words;
  if (values.contains("idxfilesize")) {
    ifo.IdxFileSize = Number(values["idxfilesize"]);
    if (!ifo.IdxFileSize) return path + ": the idxfilesize is no number";
  }
  if (const auto bits = values.find("idxoffsetbits"); bits != values.end()) {
    if (bits->second == "64" && ifo.Version == "3.0.0")
      ifo.OffsetBytes = 8;
    else if (bits->second != "32")
      return path + ": idxoffsetbits=" + bits->second + " is not known";
  }
  ifo.SameTypeSequence = values["sametypesequence"];
  return {};
}

struct IdxEntry {
  // Points into the index bytes that ReadIdx filled, so that buffer must outlive the entry and
  // stay unchanged.
  std::string_view Word;
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
};

// The index bytes go into a buffer of the caller, because the words in entries are views of it.
std::string ReadIdx(const std::string& path, const Ifo& ifo, std::string& bytes, std::vector<IdxEntry>& entries) {
  std::string raw;
  if (const int error = ReadToEnd(path, raw); error != 0) return path + ": cannot read: " + std::strerror(error);
  if (path.ends_with(".gz")) {
    if (std::string problem = InflateGzip(raw, bytes); !problem.empty()) return path + ": " + problem;
  } else {
    bytes = std::move(raw);
  }
  // Compares the size after inflating, so a .idx.gz is measured by its contents and not by its
  // compressed length.
  if (ifo.IdxFileSize && *ifo.IdxFileSize != bytes.size()) {
    return path + ": " + std::to_string(bytes.size()) + " bytes, but the .ifo says " +
           std::to_string(*ifo.IdxFileSize) + " (the file is cut short or damaged)";
  }
  const std::size_t fixed = ifo.OffsetBytes + kSizeBytes;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t zero = bytes.find('\0', at);
    // An entry is a word, its zero, the offset and the size. With 4-byte offsets, "cat" at byte 0
    // has its zero at 3 and ends at 3 + 1 + 8 = 12; fewer bytes than that mean a cut entry. This
    // check is what lets BigEndian read below without one.
    if (zero == std::string::npos || zero + 1 + fixed > bytes.size()) {
      return path + ": entry " + std::to_string(entries.size() + 1) + " is cut short at byte " + std::to_string(at);
    }
    entries.push_back({std::string_view(bytes).substr(at, zero - at), BigEndian(bytes, zero + 1, ifo.OffsetBytes),
                       BigEndian(bytes, zero + 1 + ifo.OffsetBytes, kSizeBytes)});
    at = zero + 1 + fixed;
  }
  if (entries.size() != ifo.WordCount) {
    return path + ": holds " + std::to_string(entries.size()) + " entries, but the .ifo says " +
           std::to_string(ifo.WordCount);
  }
  return {};
}

// A markup type must be listed here too, since AddField drops whatever is not a text type before
// it looks for markup.
bool IsTextType(char type) { return std::string_view("mltgxykwh").find(type) != std::string_view::npos; }
bool IsMarkupType(char type) { return type == 'g' || type == 'x' || type == 'h' || type == 'k'; }
bool IsStringType(char type) { return type >= 'a' && type <= 'z'; }  // zero-terminated; the others have a size

// The text of an entry's data fields, and how many fields held no text.
struct EntryText {
  std::string Text;
  std::size_t OtherFields = 0;
  bool Damaged = false;
};

// Joins the text fields of an entry with a line feed. Fields of other types are only counted, for
// the notes of ReadStarDictSource.
void AddField(char type, std::string_view data, EntryText& entry) {
  if (!IsTextType(type)) {
    ++entry.OtherFields;
    return;
  }
  if (!entry.Text.empty()) entry.Text += '\n';
  entry.Text += IsMarkupType(type) ? TextOfMarkup(data) : std::string(data);
}

// One field of type at data[at...]; the last of a same-type sequence runs
// to the end of the data.
bool TakeField(char type, bool last, std::string_view data, std::size_t& at, EntryText& entry) {
  // The last field has neither a closing zero nor a size in front, so it takes whatever is left,
  // even nothing, and cannot fail.
  if (last) {
    AddField(type, data.substr(at), entry);
    at = data.size();
    return true;
  }
  if (IsStringType(type)) {
    const std::size_t zero = data.find('\0', at);
    // at is left unmoved on failure; ReadEntryData relies on that to read the same field again.
    if (zero == std::string_view::npos) return false;
    AddField(type, data.substr(at, zero - at), entry);
    at = zero + 1;
    return true;
  }
  if (at + kSizeBytes > data.size()) return false;
  const std::uint64_t size = BigEndian(data, at, kSizeBytes);
  // Compares with what is left instead of adding to size; the check above keeps the subtraction
  // from wrapping. With 10 bytes of data and at 0, size may be at most 6.
  if (size > data.size() - at - kSizeBytes) return false;
  AddField(type, data.substr(at + kSizeBytes, size), entry);
  at += kSizeBytes + size;
  return true;
}

// Reads both layouts. With the sequence "tm", the data "ab", a zero and "cd" gives "ab" and "cd"
// on two lines: 't' stops at the zero and 'm' takes the rest.
EntryText ReadEntryData(std::string_view data, const std::string& sameTypes) {
  EntryText entry;
  std::size_t at = 0;
  if (!sameTypes.empty()) {
    for (std::size_t k = 0; k < sameTypes.size() && !entry.Damaged; ++k) {
      entry.Damaged = !TakeField(sameTypes[k], k + 1 == sameTypes.size(), data, at, entry);
    }
    return entry;
  }
  while (at < data.size() && !entry.Damaged) {
    const char type = data[at++];
    // Without a sequence every field carries its type, and a string runs
    // to its zero, or, as the last field, to the end of the data.
    entry.Damaged = !TakeField(type, false, data, at, entry);
    // A string without its zero can only be the last field, so it is taken again as such. A field
    // with a size that does not fit stays damaged.
    if (entry.Damaged && IsStringType(type)) {
      entry.Damaged = false;
      TakeField(type, true, data, at, entry);
    }
  }
  return entry;
}

// The entries' positions in the order of their data, so that each
// compressed chunk is inflated once.
std::vector<std::size_t> InDataOrder(const std::vector<IdxEntry>& idx) {
  std::vector<std::size_t> order(idx.size());
  for (std::size_t k = 0; k < idx.size(); ++k) order[k] = k;
  // Stable, so entries that share an offset keep their order in the index.
  std::stable_sort(order.begin(), order.end(),
                   [&idx](std::size_t a, std::size_t b) { return idx[a].Offset < idx[b].Offset; });
  return order;
}

}  // namespace

std::string ReadStarDictSource(const std::string& ifoPath, ImportedEntries& entries) {
  // The path may come with or without .ifo; either way base is what the other suffixes are added
  // to.
  const std::string base =
      ifoPath.ends_with(kIfoSuffix) ? ifoPath.substr(0, ifoPath.size() - kIfoSuffix.size()) : ifoPath;
  Ifo ifo;
  if (std::string problem = ReadIfo(base + std::string(kIfoSuffix), ifo); !problem.empty()) return problem;
  const std::string idxPath = FirstThatExists(base, {".idx", ".idx.gz"});
  if (idxPath.empty()) return base + ".idx: no such file beside the .ifo";
  const std::string dictPath = FirstThatExists(base, {".dict.dz", ".dict"});
  if (dictPath.empty()) return base + ".dict: no such file beside the .ifo";
  std::string idxBytes;
  std::vector<IdxEntry> idx;
  if (std::string problem = ReadIdx(idxPath, ifo, idxBytes, idx); !problem.empty()) return problem;
  DictData data;
  if (std::string problem = data.Open(dictPath); !problem.empty()) return problem;

  // First use of entries: an .ifo, index or data file that fails above leaves them untouched.
  const std::uint32_t file = entries.AddFile(idxPath, false);
  DefinitionTaker taker(entries);
  // Needed because entries are added in data order: with offsets 40 and 0, the second index entry
  // is taken first and gets the earlier place. Synonyms look their word up here.
  std::vector<std::int64_t> entryOf(idx.size(), kNoEntry);  // each idx entry's place in entries
  std::string bytes;
  for (const std::size_t k : InDataOrder(idx)) {
    // Entries are numbered from 1 in index order, whatever order they are read in.
    const SourcePosition at{file, k + 1};
    if (std::string problem = data.Read(idx[k].Offset, idx[k].Size, bytes); !problem.empty()) {
      return entries.Where(at) + ": " + problem;
    }
    const EntryText text = ReadEntryData(bytes, ifo.SameTypeSequence);
    if (text.Damaged) return entries.Where(at) + ": its data in " + dictPath + " is damaged";
    // An entry with no data at all has no other fields either, so it passes this check and goes to
    // the taker with an empty text.
    if (text.Text.empty() && text.OtherFields != 0) {
      entries.Note(at, NoteKind::LeftOut, "no text, only other data", "the entry holds no text, only other data");
      continue;
    }
    if (text.OtherFields != 0) {
      entries.Note(at, NoteKind::Changed, "data that is no text left out",
                   std::to_string(text.OtherFields) + " fields of data that is no text left out");
    }
    const std::size_t before = entries.Entries.size();
    taker.Take(at, idx[k].Word, text.Text);
    // Take may add nothing, which shows only in the unchanged count; the entry then keeps kNoEntry
    // and its synonyms are left out below.
    if (entries.Entries.size() != before) entryOf[k] = static_cast<std::int64_t>(before);
  }
  const std::string synPath = base + ".syn";
  if (!PathExists(synPath)) return {};
  std::string syn;
  if (const int error = ReadToEnd(synPath, syn); error != 0) return synPath + ": cannot read: " + std::strerror(error);
  const std::uint32_t synFile = entries.AddFile(synPath, false);
  std::size_t offset = 0;
  for (std::uint64_t n = 1; offset < syn.size(); ++n) {
    const std::size_t zero = syn.find('\0', offset);
    if (zero == std::string::npos || zero + 1 + kSynIndexBytes > syn.size()) {
      return synPath + ": entry " + std::to_string(n) + " is cut short at byte " + std::to_string(offset);
    }
    const std::string_view word = std::string_view(syn).substr(offset, zero - offset);
    const std::uint64_t target = BigEndian(syn, zero + 1, kSynIndexBytes);
    offset = zero + 1 + kSynIndexBytes;
    // The target counts index entries from 0. It must be checked before it is used as a position
    // in entryOf.
    if (target >= idx.size()) return synPath + ": entry " + std::to_string(n) + " names a word past the .idx";
    const SourcePosition at{synFile, n};
    if (entryOf[target] == kNoEntry) {
      entries.Note(at, NoteKind::LeftOut, "a synonym of a word left out", "its word was left out");
      continue;
    }
    // The translation as its word has it, already converted and cut.
    const std::string translation(entries.Entries.Translation(static_cast<std::size_t>(entryOf[target])));
    taker.TakeConverted(at, word, translation);
  }
  return {};
}

}  // namespace quildo::sources
