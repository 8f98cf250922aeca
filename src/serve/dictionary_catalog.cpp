#include "serve/dictionary_catalog.h"

#include "os/cp932.h"
#include "search/fold.h"
#include "search/suggestion_distance.h"
#include "serve/match_rules.h"

namespace quildo::serve {
namespace {

// A server thread waits this long for a dictionary another thread of this
// process holds, not the window's minute.
constexpr std::chrono::milliseconds kLockWait{2000};
// How often the files' state is looked at, at most: a changed file is
// seen this late, and a busy server takes each dictionary's lock for it
// a few times a second, not on every command.
constexpr std::int64_t kFollowIntervalNs = 20'000'000;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The client's word as the folded CP932 that headwords are compared in;
// nothing for a word no headword can be (too long, or with a character
// CP932 has no place for even without its accents).
std::optional<std::string> FoldedWord(std::string_view utf8) {
  thread_local os::Cp932Encoder encoder;
  std::optional<std::string> cp932 = encoder.Convert(utf8);
  if (!cp932) cp932 = encoder.Convert(search::FoldAccentsUtf8(utf8));
  if (!cp932 || cp932->size() > Text::kCapacity) return std::nullopt;
  return search::FoldToString(*cp932);
}

// One reader per thread for every dictionary it reads, so that a server
// with many connections keeps as many block buffers as it has threads.
struct ThreadReader {
  BlockCursor Cursor;
  const Dictionary* Dict = nullptr;
  std::uint32_t Generation = 0;
};

BlockCursor& ReaderFor(const Dictionary& dict) {
  thread_local const auto reader = std::make_unique<ThreadReader>();
  if (reader->Dict != &dict) {
    Dictionary::InitCursor(reader->Cursor);
    reader->Dict = &dict;
  }
  return reader->Cursor;
}

std::string DefinitionText(const Headword& headword, const ResultEntry& entry) {
  std::string text = headword.Utf8;
  text += '\n';
  text += Utf8Of(entry.Translation.view());
  if (!entry.Example.empty()) {
    text += '\n';
    text += Utf8Of(entry.Example.view());
  }
  return text;
}

// Every entry of dict whose headword is headword, in the file's order.
void DefineIn(Dictionary& dict, const Headword& headword, std::vector<Definition>& out) {
  const Text key(headword.Cp932);
  BlockCursor& reader = ReaderFor(dict);
  if (!dict.Lookup(key, reader)) return;
  ResultEntry entry;
  while (dict.Next(reader, entry) && entry.Word == key) {
    dict.FetchExample(reader, entry);
    out.push_back({headword.Utf8, DefinitionText(headword, entry)});
  }
}

// The table holds each headword once, so the matches are distinct.
void AddAll(std::span<const Headword> found, std::vector<std::string>& out) {
  for (const Headword& h : found) out.push_back(h.Utf8);
}

template <typename Test>
void AddWhere(std::span<const Headword> all, std::vector<std::string>& out, Test test) {
  for (const Headword& h : all) {
    if (test(h)) out.push_back(h.Utf8);
  }
}

bool MatchPattern(std::span<const Headword> all, std::string_view word, HeadwordPattern::Syntax syntax,
                  std::vector<std::string>& out) {
  const std::optional<HeadwordPattern> pattern = HeadwordPattern::Compile(word, syntax);
  if (!pattern) return false;
  AddWhere(all, out, [&](const Headword& h) { return pattern->Matches(h.Utf8); });
  return true;
}

bool MatchCountedPrefix(const HeadwordTable& table, std::string_view word, std::vector<std::string>& out) {
  const std::optional<CountedPrefix> asked = ParseCountedPrefix(word);
  if (!asked) return false;
  const std::optional<std::string> folded = FoldedWord(asked->Word);
  if (!folded) return true;
  std::vector<std::string> found;
  AddAll(table.FoldedPrefix(*folded), found);
  const std::size_t from = std::min(asked->Skip, found.size());
  const std::size_t count = std::min(asked->Count, found.size() - from);
  const auto first = found.begin() + static_cast<std::ptrdiff_t>(from);
  out.insert(out.end(), std::make_move_iterator(first),
             std::make_move_iterator(first + static_cast<std::ptrdiff_t>(count)));
  return true;
}

void MatchWords(std::span<const Headword> all, std::string_view folded, Strategy strategy,
                std::vector<std::string>& out) {
  AddWhere(all, out, [&](const Headword& h) {
    const std::vector<std::string_view> words = HeadwordWords(h.Folded);
    if (words.empty()) return false;
    if (strategy == Strategy::First) return words.front() == folded;
    if (strategy == Strategy::Last) return words.back() == folded;
    return std::find(words.begin(), words.end(), folded) != words.end();
  });
}

// The suggestions' distance, folded characters and a swap of neighbours
// counting one edit; the word itself is within it, as in dictd's lev.
void MatchOneEdit(std::span<const Headword> all, std::string_view folded, std::vector<std::string>& out) {
  constexpr std::uint8_t kOneEdit = 1;
  const std::vector<std::uint16_t> asked = search::SplitCharacters(folded);
  const search::DistanceMatcher matcher(asked);
  // A character takes one or two bytes, so a headword whose size differs
  // by more than four bytes is more than one character apart.
  constexpr std::size_t kMostBytesApart = 4;
  AddWhere(all, out, [&](const Headword& h) {
    const std::size_t a = h.Folded.size();
    const std::size_t b = folded.size();
    if ((a > b ? a - b : b - a) > kMostBytesApart) return false;
    return matcher.Distance(search::SplitCharacters(h.Folded), kOneEdit) <= kOneEdit;
  });
}

}  // namespace

struct DictionaryCatalog::Served {
  explicit Served(DatabaseFiles files) : Files(std::move(files)) {
    for (const std::unique_ptr<Dictionary>& part : Files.Parts) Parts.push_back(part.get());
  }
  DatabaseFiles Files;
  std::vector<Dictionary*> Parts;
  std::mutex TableMutex;  // guards Table
  std::shared_ptr<const HeadwordTable> Table;
  std::mutex ReadMutex;  // one thread reads a changed database, the others wait for it
  std::atomic<std::int64_t> CheckedNs{0};
};

DictionaryCatalog::DictionaryCatalog(std::vector<DatabaseFiles> databases) {
  for (DatabaseFiles& files : databases) {
    names_.push_back({files.Name, files.Name});
    served_.push_back(std::make_unique<Served>(std::move(files)));
    Served& served = *served_.back();
    served.Table = HeadwordTable::Read(served.Parts, kLockWait);
    served.CheckedNs = NowNs();
  }
}

DictionaryCatalog::~DictionaryCatalog() = default;

std::shared_ptr<const HeadwordTable> DictionaryCatalog::Current(std::size_t database) const {
  Served& served = *served_[database];
  const auto table = [&served] {
    const std::lock_guard<std::mutex> hold(served.TableMutex);
    return served.Table;
  };
  const std::int64_t now = NowNs();
  std::int64_t checked = served.CheckedNs.load(std::memory_order_relaxed);
  if (now - checked < kFollowIntervalNs || !served.CheckedNs.compare_exchange_strong(checked, now)) return table();
  std::vector<std::uint32_t> generations;
  for (Dictionary* part : served.Parts) {
    std::uint32_t generation = kUnreadGeneration;
    if (part->Lock().try_lock_for(kLockWait)) {
      part->FollowFile();
      generation = part->Generation();
      part->Lock().unlock();
    }
    generations.push_back(generation);
  }
  if (table()->Generations() == generations) return table();
  const std::lock_guard<std::mutex> reading(served.ReadMutex);
  if (table()->Generations() != generations) {
    std::shared_ptr<const HeadwordTable> fresh = HeadwordTable::Read(served.Parts, kLockWait);
    const std::lock_guard<std::mutex> hold(served.TableMutex);
    served.Table = std::move(fresh);
  }
  return table();
}

std::string DictionaryCatalog::Information(std::size_t database) const {
  const std::shared_ptr<const HeadwordTable> table = Current(database);
  return "Database " + names_[database].Name + "\n" + std::to_string(table->EntryCount()) + " entries, " +
         std::to_string(table->All().size()) + " headwords";
}

void DictionaryCatalog::Define(std::size_t database, std::string_view word, std::vector<Definition>& out) const {
  const std::shared_ptr<const HeadwordTable> table = Current(database);
  const std::optional<std::string> folded = FoldedWord(word);
  if (!folded) return;
  for (const Headword& headword : table->FoldedEqual(*folded)) {
    for (Dictionary* part : served_[database]->Parts) DefineIn(*part, headword, out);
  }
}

bool DictionaryCatalog::Match(std::size_t database, Strategy strategy, std::string_view word,
                              std::vector<std::string>& out) const {
  const std::shared_ptr<const HeadwordTable> table = Current(database);
  const std::span<const Headword> all = table->All();
  switch (strategy) {
    case Strategy::Re:
      return MatchPattern(all, word, HeadwordPattern::Syntax::Extended, out);
    case Strategy::Regexp:
      return MatchPattern(all, word, HeadwordPattern::Syntax::Basic, out);
    case Strategy::NPrefix:
      return MatchCountedPrefix(*table, word, out);
    default:
      break;
  }
  const std::optional<std::string> folded = FoldedWord(word);
  if (!folded) return true;
  const std::string_view f = *folded;
  switch (strategy) {
    case Strategy::Exact:
      AddAll(table->FoldedEqual(f), out);
      break;
    case Strategy::Prefix:
      AddAll(table->FoldedPrefix(f), out);
      break;
    case Strategy::Substring:
      AddWhere(all, out, [f](const Headword& h) { return h.Folded.find(f) != std::string::npos; });
      break;
    case Strategy::Suffix:
      AddWhere(all, out, [f](const Headword& h) { return std::string_view(h.Folded).ends_with(f); });
      break;
    case Strategy::Soundex: {
      const std::string code = Soundex(f);
      if (!code.empty()) AddWhere(all, out, [&code](const Headword& h) { return Soundex(h.Folded) == code; });
      break;
    }
    case Strategy::Lev:
      MatchOneEdit(all, f, out);
      break;
    case Strategy::Word:
    case Strategy::First:
    case Strategy::Last:
      MatchWords(all, f, strategy, out);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace quildo::serve
