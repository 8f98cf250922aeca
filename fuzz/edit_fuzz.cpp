// Starts from one of a set of small dictionaries that four bytes choose
// (block size, index room, header version, count and bytes of the entries),
// then makes up to eight adds, deletes and modifies over short headwords
// that repeat and begin one another, each as the window and quildo-tool
// make it: with its header and index write-back, as one change of the file.
// Each input checks:
// - every edit's outcome against the model's, and that a refusal left the
//   file's bytes as they were;
// - after every edit, the look-up of the touched headword in memory: all
//   its entries in a row, then the one after, where an edit's own damage
//   shows first;
// - after every edit that adds or removes an index slot (a split, a block
//   emptied, a refused addition that split on its way), the full check of
//   the file and every entry as the edited dictionary reads them: those
//   edits move entries between blocks and rewrite the index;
// - at the end, the full check and every entry of a fresh open of the file,
//   and every entry as the edited dictionary in memory reads them.
// That is enough because a fault an edit leaves in a block that no slot
// change touched stays in the file for the end's check, unless a later
// edit rewrites that block, and then the touched look-up sees the entries
// that block holds; and what the file holds is read afresh once per input.
//
// Each start is built, opened and fully checked once per process, and the
// inputs that choose it copy its bytes into the memory file. What is left
// of an input's time is the edits' own (the change around each: journal,
// commit, undo record, and libFuzzer's bookkeeping of the code they run):
// choosing the start and opening it alone ran 10,424 inputs a second,
// eight edits without any of the checks 2,284, with them 1,989. Up to two
// edits ran 2,935 inputs a second, four 2,218 and eight 1,912, but in 20
// seconds eight reached 13,013 features, four 12,028 and two 10,293, so
// eight stay. What bounds the rate is the sanitizers: some 3,100 inputs a
// second under ASan and UBSan, 10,350 with neither, so that no cut in the
// edit path or the checks alone brings 10,000. scripts/fuzz therefore runs
// a build without them beside the sanitized one, on one corpus.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dict/builder.h"
#include "dict/check.h"
#include "dict/dictionary.h"
#include "dict/editable_dictionary.h"
#include "dict/entry_reader.h"
#include "dict/memory_file_store.h"
#include "fuzz_check.h"

namespace {

using quildo::Dictionary;
using quildo::EditableDictionary;
using quildo::EditOutcome;
using quildo::EditResult;
using quildo::ResultEntry;
using quildo::Text;

constexpr std::size_t kLargeIndex = 4096;
constexpr std::size_t kMostStartEntries = 24;
constexpr std::size_t kMostEdits = 8;
// A start is chosen by its settings and one byte for its entries; each
// entry is made from three bytes.
constexpr std::size_t kSettingsBytes = 3;
constexpr std::size_t kStartBytes = kSettingsBytes + 1;
constexpr std::size_t kStartEntryBytes = 3;
constexpr std::uint8_t kBlockSizes = 29;  // 64 to 512 bytes in steps of 16
constexpr std::uint8_t kTightSlacks = 64;
constexpr std::uint8_t kVersionCount = 3;
// Each count of start entries with one of a few seeds for their bytes.
constexpr std::uint8_t kStartEntrySeeds = 4;
constexpr std::uint8_t kStartEntryChoices = (kMostStartEntries + 1) * kStartEntrySeeds;
// Starts kept per process before the cache starts over.
constexpr std::size_t kMostCachedStarts = 4096;
// The longest headword WordFrom makes, and so the most a new index slot takes.
constexpr std::size_t kLongestWord = 34;
constexpr std::size_t kSlotBytes = kLongestWord + 3;
// An addition of a large entry may split more than once before it fits.
constexpr std::size_t kSlotsOneEditMayAdd = 4;

struct Entry {
  std::string Word;
  std::string Translation;
  std::string Example;
  bool operator==(const Entry&) const = default;
};

bool WordLess(const std::string& a, const std::string& b) { return Text(a) < Text(b); }

// By headword in byte order, equal headwords newest first.
struct Model {
  std::vector<Entry> Entries;

  std::vector<Entry>::iterator LowerBound(const std::string& word) {
    return std::lower_bound(Entries.begin(), Entries.end(), word,
                            [](const Entry& e, const std::string& w) { return WordLess(e.Word, w); });
  }
  bool Has(const std::string& word) {
    const auto it = LowerBound(word);
    return it != Entries.end() && it->Word == word;
  }
  void Add(const Entry& e) { Entries.insert(LowerBound(e.Word), e); }
  void Delete(const std::string& word) {
    if (Has(word)) Entries.erase(LowerBound(word));
  }
};

// ---- The file ----------------------------------------------------------------

// The dictionary and its journal are held in memory, flushes counted and
// not made, so that the fuzzer runs at memory speed; the file system's own
// part is the interruption test's.
quildo::MemoryFiles& Files() {
  static quildo::MemoryFiles files;
  return files;
}

const std::string kFilePath = "fuzz.dic";

void SetFile(const std::vector<std::uint8_t>& bytes) { Files().Put(kFilePath, bytes); }

std::string FileBytes() { return Files().Bytes(kFilePath); }

// ---- Reading the input ---------------------------------------------------------

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t Word() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// One to four bytes of a small alphabet, and now and then a long tail, so
// that equal headwords and headwords that begin others are frequent.
std::string WordFrom(std::uint16_t bits) {
  static const char kAlphabet[] = {'a', 'b', 'c', '\xff'};
  std::string word(1 + (bits & 3), 'a');
  for (std::size_t i = 0; i < word.size(); ++i) word[i] = kAlphabet[(bits >> (2 + 2 * i)) & 3];
  if ((bits >> 12) == 0xF) word += std::string(kLongestWord - 4, 'c');
  return word;
}

std::string TextOfLength(char tag, std::uint32_t serial, std::size_t length) {
  std::string text = tag + std::to_string(serial);
  text.resize(length, 'x');
  return text;
}

struct Settings {
  quildo::BuildOptions Options;
  bool TightIndex = false;
};

Settings SettingsFrom(Input& in) {
  static const std::uint16_t kVersions[kVersionCount] = {0x0100, 0x0000, 0x0300};
  Settings s;
  s.Options.BlockSize = 64 + 16 * (in.Byte() % kBlockSizes);
  const std::uint8_t index = in.Byte();
  s.TightIndex = (index & 1) != 0;
  // slack over the least, when tight
  s.Options.IndexSize = s.TightIndex ? (index >> 1) % kTightSlacks : kLargeIndex;
  s.Options.Version = kVersions[in.Byte() % kVersionCount];
  return s;
}

std::size_t FitMargin(const Entry& e) { return e.Example.empty() ? 8 : 11; }
bool TooLarge(const Entry& e, std::size_t blockSize) {
  return e.Word.size() + e.Translation.size() + e.Example.size() + FitMargin(e) > blockSize;
}

// Translation and example lengths from two bytes; a translation byte from
// 0xF0 up asks for an entry a few bytes either side of the block's limit.
Entry EntryFrom(const std::string& word, std::uint8_t t, std::uint8_t e, std::uint32_t serial, std::size_t blockSize) {
  Entry entry{word, "", e == 0 ? "" : TextOfLength('e', serial, e & 0x3F)};
  std::size_t length = t & 0x3F;
  if (t >= 0xF0) {
    const std::size_t fixed = word.size() + entry.Example.size() + FitMargin(entry);
    length = blockSize + (t & 0x0F) > fixed + 8 ? blockSize + (t & 0x0F) - fixed - 8 : 0;
  }
  entry.Translation = TextOfLength('t', serial, std::min<std::size_t>(length, Text::kCapacity));
  return entry;
}

std::vector<quildo::BuildEntry> StartEntriesFrom(Input& in, std::size_t blockSize, std::uint32_t& serial,
                                                 Model& model) {
  std::vector<quildo::BuildEntry> entries;
  const std::size_t count = in.Byte() % (kMostStartEntries + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string word = WordFrom(in.Word());
    const std::uint8_t sizes = in.Byte();
    const Entry e = EntryFrom(word, sizes & 0x3F, (sizes & 0x40) != 0 ? 3 : 0, ++serial, blockSize);
    if (TooLarge(e, blockSize)) continue;
    entries.push_back({Text(e.Word), Text(e.Translation), Text(e.Example)});
    model.Entries.push_back(e);
  }
  std::stable_sort(model.Entries.begin(), model.Entries.end(),
                   [](const Entry& a, const Entry& b) { return WordLess(a.Word, b.Word); });
  return entries;
}

// A tight index area has only the given slack over what the entries need.
std::vector<std::uint8_t> Build(const std::vector<quildo::BuildEntry>& entries, Settings& s) {
  if (s.TightIndex) {
    quildo::BuildOptions least = s.Options;
    least.IndexSize = 0;
    const quildo::BuildResult sized = quildo::BuildDictionary(entries, least);
    FUZZ_CHECK(sized.Ok());
    s.Options.IndexSize += sized.IndexSize;
  }
  const quildo::BuildResult built = quildo::BuildDictionary(entries, s.Options);
  FUZZ_CHECK(built.Ok());
  return built.Bytes;
}

// ---- Checking --------------------------------------------------------------------

// Whether a look-up of key, then Next up to limit entries, examples
// fetched, reads exactly the entries [first, last). Compared as they are
// read, so that the checks after every edit make no copies: under ASan
// each allocation costs more than the comparison it serves.
bool ReadsAs(Dictionary& dict, const std::string& key, std::vector<Entry>::const_iterator first,
             std::vector<Entry>::const_iterator last, std::size_t limit) {
  quildo::EntryReader reader(dict, Text(key));
  ResultEntry e;
  for (std::size_t read = 0; read < limit && reader.Next(e); ++read, ++first) {
    reader.FetchExample(e);
    if (first == last ||
        !(e.Word == first->Word && e.Translation == first->Translation && e.Example == first->Example)) {
      return false;
    }
  }
  return first == last;
}

// A look-up of the word lists all its entries in a row, then what follows.
void CheckTouched(Dictionary& dict, Model& model, const std::string& touched) {
  const auto from = model.LowerBound(touched);
  std::size_t run = 0;
  while (from + static_cast<std::ptrdiff_t>(run) != model.Entries.end() && from[run].Word == touched) ++run;
  const std::size_t count = std::min<std::size_t>(run + 1, model.Entries.end() - from);
  FUZZ_CHECK(ReadsAs(dict, touched, from, from + static_cast<std::ptrdiff_t>(count), run + 1));
}

void CheckHolds(Dictionary& dict, Model& model, const std::string& touched) {
  FUZZ_CHECK(ReadsAs(dict, "", model.Entries.begin(), model.Entries.end(), model.Entries.size() + 1));
  CheckTouched(dict, model, touched);
}

void CheckFile(Model& model, const std::string& touched) {
  Dictionary dict(Files());
  dict.Init(Text(kFilePath));
  FUZZ_CHECK(dict.Status().Ok());
  FUZZ_CHECK(quildo::CheckDictionary(dict).Ok());
  FUZZ_CHECK(dict.EntryCount() == static_cast<std::uint16_t>(model.Entries.size()));
  // A version-0 header has no block count.
  if (dict.Version() >= 0x100) FUZZ_CHECK(dict.BlockCount() == dict.IndexCount());
  CheckHolds(dict, model, touched);
}

std::size_t IndexBytes(const Dictionary& dict) {
  std::size_t bytes = 3;
  for (std::uint16_t i = 1; i <= dict.IndexCount(); ++i) bytes += dict.IndexAt(i).FirstWord.size() + 3;
  return bytes;
}

// ---- Editing ---------------------------------------------------------------------

enum class Kind { Add, Delete, Modify, Invalid };

Kind KindFrom(std::uint8_t b) {
  static const Kind kKinds[] = {Kind::Add,    Kind::Add,    Kind::Add,    Kind::Delete,
                                Kind::Delete, Kind::Modify, Kind::Modify, Kind::Invalid};
  return kKinds[b & 7];
}

// Each edit as the window and quildo-tool make it: with its write-back of
// header and index, as one change of the file.
EditResult Run(EditableDictionary& dict, Kind kind, const Entry& e) {
  static const quildo::EditKind kRequestKinds[] = {quildo::EditKind::Add, quildo::EditKind::Delete,
                                                   quildo::EditKind::Modify, quildo::EditKind::Add};
  quildo::EditRequest request{kRequestKinds[static_cast<int>(kind)], Text(e.Word), Text(e.Translation),
                              Text(e.Example)};
  if (kind == Kind::Invalid) request.Translation = Text(std::string_view("a\0b", 3));
  return dict.ApplyEdit(request);
}

EditOutcome Expected(Kind kind, bool present, bool tooLarge) {
  switch (kind) {
    case Kind::Add:
      return tooLarge ? EditOutcome::EntryTooLarge : EditOutcome::Added;
    case Kind::Delete:
      return present ? EditOutcome::Deleted : EditOutcome::NotFound;
    case Kind::Modify:
      if (tooLarge) return EditOutcome::EntryTooLarge;
      return present ? EditOutcome::Modified : EditOutcome::Added;
    case Kind::Invalid:
      return EditOutcome::InvalidEntry;
  }
  return EditOutcome::Written;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (const unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

// What went wrong, for the one reading a crash.
void ReportEdit(Kind kind, const Entry& e, const EditResult& result, EditOutcome expected, std::size_t blockSize) {
  EditResult wanted;
  wanted.Outcome = expected;
  wanted.Value = static_cast<std::uint32_t>(blockSize);
  std::fprintf(stderr, "edit %d of headword %s (translation %zu, example %zu bytes): \"%s\", expected \"%s\"\n",
               static_cast<int>(kind), Hex(e.Word).c_str(), e.Translation.size(), e.Example.size(),
               quildo::DescribeEditResult(result).c_str(), quildo::DescribeEditResult(wanted).c_str());
}

void Edit(EditableDictionary& dict, Model& model, Kind kind, const Entry& e, std::size_t blockSize) {
  const bool present = model.Has(e.Word);
  const bool tooLarge = kind != Kind::Delete && TooLarge(e, blockSize);
  const EditOutcome expected = Expected(kind, present, tooLarge);
  // Only an index near its end may refuse a new slot or a longer key.
  const bool indexNearlyFull = IndexBytes(dict) + kSlotsOneEditMayAdd * kSlotBytes > dict.IndexSize();
  const bool mayKeepFile = kind == Kind::Modify || expected == EditOutcome::NotFound ||
                           expected == EditOutcome::EntryTooLarge || expected == EditOutcome::InvalidEntry;
  const std::string before = mayKeepFile ? FileBytes() : std::string();

  const EditResult result = Run(dict, kind, e);
  // A modify deletes first, and that deletion may already want a longer key.
  const bool mayWantRoom =
      expected == EditOutcome::Added || expected == EditOutcome::Deleted || expected == EditOutcome::Modified;
  const bool roomRefusal = result.Outcome == EditOutcome::NoIndexRoom && indexNearlyFull && mayWantRoom;
  if (result.Outcome != expected && !roomRefusal) ReportEdit(kind, e, result, expected, blockSize);
  FUZZ_CHECK(result.Outcome == expected || roomRefusal);
  if (result.Changed()) {
    if (kind != Kind::Add) model.Delete(e.Word);
    if (kind != Kind::Delete) model.Add(e);
  }
  // A refused addition may have split blocks on its way.
  const bool keepsFile = !result.Changed() && (kind == Kind::Modify || !roomRefusal);
  if (keepsFile) FUZZ_CHECK(Files().Holds(kFilePath, before));
}

std::unique_ptr<EditableDictionary> Open() {
  auto dict = std::make_unique<EditableDictionary>(Files());
  dict->Init(Text(kFilePath));
  FUZZ_CHECK(dict->Editable());
  return dict;
}

// ---- The start, once per process ------------------------------------------------------

struct Start {
  std::vector<std::uint8_t> Bytes;
  Model StartModel;
  std::size_t BlockSize = 0;
  std::uint32_t Serial = 0;  // of the last start entry read
};

// The start's entries: a count and a seed from one byte, the entries'
// bytes from the seed, so that a start is known by its four bytes.
std::vector<std::uint8_t> StartEntryBytes(std::uint8_t choice) {
  const std::size_t count = choice % (kMostStartEntries + 1);
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(count)};
  std::uint32_t state = 0x9E3779B9u * (choice + 1u);
  for (std::size_t i = 0; i < count * kStartEntryBytes; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes.push_back(static_cast<std::uint8_t>(state >> 24));
  }
  return bytes;
}

Start MakeStart(const std::uint8_t* settingsBytes, std::uint8_t entryChoice) {
  Start start;
  Input settingsIn(settingsBytes, kSettingsBytes);
  Settings settings = SettingsFrom(settingsIn);
  start.BlockSize = settings.Options.BlockSize;
  const std::vector<std::uint8_t> entryBytes = StartEntryBytes(entryChoice);
  Input entriesIn(entryBytes.data(), entryBytes.size());
  start.Bytes = Build(StartEntriesFrom(entriesIn, start.BlockSize, start.Serial, start.StartModel), settings);
  SetFile(start.Bytes);
  CheckFile(start.StartModel, "");
  return start;
}

// The four bytes reduced to what they choose, so that the inputs that
// choose one start share it. A short input reads as if padded with zeros.
std::array<std::uint8_t, kStartBytes> StartKey(Input& in) {
  const std::uint8_t block = in.Byte() % kBlockSizes;
  const std::uint8_t index = in.Byte();
  const std::uint8_t tightIndex = (index & 1) != 0 ? static_cast<std::uint8_t>(index % (2 * kTightSlacks)) : 0;
  const std::uint8_t version = in.Byte() % kVersionCount;
  const std::uint8_t entries = in.Byte() % kStartEntryChoices;
  return {block, tightIndex, version, entries};
}

const Start& StartFor(Input& in) {
  static std::map<std::array<std::uint8_t, kStartBytes>, Start> starts;
  const std::array<std::uint8_t, kStartBytes> key = StartKey(in);
  const auto found = starts.find(key);
  if (found != starts.end()) return found->second;
  if (starts.size() >= kMostCachedStarts) starts.clear();
  return starts.emplace(key, MakeStart(key.data(), key[kSettingsBytes])).first->second;
}

void CheckInMemory(EditableDictionary& dict, Model& model, const std::string& touched) {
  FUZZ_CHECK(quildo::CheckDictionary(dict).Ok());
  CheckHolds(dict, model, touched);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const Start& start = StartFor(in);
  const std::size_t blockSize = start.BlockSize;
  Model model = start.StartModel;
  std::uint32_t serial = start.Serial;
  SetFile(start.Bytes);

  auto dict = Open();
  for (std::size_t step = 0; step < kMostEdits && !in.Empty(); ++step) {
    const std::uint8_t kindByte = in.Byte();
    const std::string word = WordFrom(in.Word());
    const std::uint8_t t = in.Byte();
    const std::uint8_t e = in.Byte();
    const Entry entry = EntryFrom(word, t, e, ++serial, blockSize);
    const std::uint16_t slotsBefore = dict->IndexCount();
    Edit(*dict, model, KindFrom(kindByte), entry, blockSize);
    if (dict->IndexCount() != slotsBefore) {
      CheckInMemory(*dict, model, word);
    } else {
      CheckTouched(*dict, model, word);
    }
  }
  CheckHolds(*dict, model, "");
  dict.reset();
  CheckFile(model, "");  // what the file holds, as a fresh open reads it
  return 0;
}
