// Look-ups, translation searches and edits of the editable dictionary, all
// at once for five thousand actions, through the real dictionary set and
// workers.
// The test's main thread plays the main window. Every list and text the
// workers deliver is checked against a model of the dictionaries at the
// generations the list was read at.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/dictionary_set.h"
#include "app/settings.h"
#include "dict/builder.h"
#include "dict/check.h"
#include "dict/editable_dictionary.h"
#include "dict/entry_reader.h"
#include "fake_search_window.h"
#include "search/merged_lookup.h"
#include "search/search_text.h"
#include "search/search_workers.h"
#include "support/cp932_holds.h"
#include "support/temp_dir.h"

namespace quildo::test {
namespace {

using search::PublishedLookup;
using search::SearchWorkers;

// A count, not a time, so that a slow or busy machine does as much as a
// fast one: about what three seconds of the loop gave on an idle
// developer's machine, some 1,500 edits, 2,400 checked lists and 220
// translation searches; with its disk busy it gave a tenth of that.
constexpr int kActions = 5000;
constexpr std::uint8_t kDispItems = 8;
constexpr std::size_t kBlockSize = 256;
// Room for the blocks that the edits add.
constexpr std::size_t kIndexRoom = 16384;
constexpr std::uint8_t kEditableSlot = 2;
constexpr std::uint8_t kSlots = 3;
// The window's timer ticks every 200 ms; the test's ticks come faster, so
// that put-off look-ups are retried, served and dropped often.
constexpr auto kTickInterval = std::chrono::milliseconds(10);

// Headwords of few symbols share long prefixes and repeat across the
// dictionaries; two bytes above 0x7F catch a signed comparison.
constexpr std::string_view kSymbols = "abcde\x88\xe0";
constexpr std::size_t kPoolWords = 6000;
constexpr std::size_t kMainWords = 2500;
constexpr std::size_t kEditableWords = 2000;
constexpr std::size_t kThirdWords = 2000;

std::string Printable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

struct Pair {
  std::string word;
  std::string translation;
  friend auto operator<=>(const Pair&, const Pair&) = default;
};

// The entries of one dictionary through its edits: for each pair, its
// example and the generations in which the dictionary held it.
class EntryHistory {
 public:
  static constexpr std::uint32_t kStill = std::numeric_limits<std::uint32_t>::max();

  void Added(const Pair& pair, const std::string& example, std::uint32_t generation) {
    Record& r = records_[pair];
    r.example = example;
    r.spans.push_back({generation, kStill});
  }
  void Removed(const Pair& pair, std::uint32_t generation) { records_.at(pair).spans.back().to = generation; }

  bool HeldAt(const Pair& pair, std::uint32_t generation) const {
    const auto it = records_.find(pair);
    return it != records_.end() && HeldAt(it->second, generation);
  }
  const std::string& ExampleOf(const Pair& pair) const { return records_.at(pair).example; }

  // The first count pairs held at generation whose headword is not below term.
  std::vector<Pair> From(const std::string& term, std::uint32_t generation, std::size_t count) const {
    std::vector<Pair> pairs;
    for (auto it = records_.lower_bound(Pair{term, ""}); it != records_.end() && pairs.size() < count; ++it) {
      if (HeldAt(it->second, generation)) pairs.push_back(it->first);
    }
    return pairs;
  }
  // Every pair held at generation whose translation contains term, in
  // headword order.
  std::vector<Pair> Containing(const std::string& term, std::uint32_t generation) const {
    std::vector<Pair> pairs;
    for (const auto& [pair, record] : records_) {
      if (HeldAt(record, generation) && test::HoldsTerm(pair.translation, term)) pairs.push_back(pair);
    }
    return pairs;
  }

 private:
  struct Span {
    std::uint32_t from;
    std::uint32_t to;  // the first generation without the pair
  };
  struct Record {
    std::string example;
    std::vector<Span> spans;
  };
  static bool HeldAt(const Record& r, std::uint32_t generation) {
    for (const Span& s : r.spans) {
      if (s.from <= generation && generation < s.to) return true;
    }
    return false;
  }

  std::map<Pair, Record> records_;
};

std::vector<std::string> WordPool(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> length(2, 6);
  std::uniform_int_distribution<std::size_t> symbol(0, kSymbols.size() - 1);
  std::set<std::string> pool;
  while (pool.size() < kPoolWords) {
    std::string word(length(random), ' ');
    for (char& c : word) c = kSymbols[symbol(random)];
    pool.insert(word);
  }
  return {pool.begin(), pool.end()};
}

std::vector<std::string> Pick(const std::vector<std::string>& pool, std::size_t count, std::mt19937& random) {
  std::vector<std::string> picked;
  std::sample(pool.begin(), pool.end(), std::back_inserter(picked), count, random);
  return picked;
}

// The translation holds the headword, so that a translation search for
// part of a headword finds it; editions tell the versions of one entry apart.
std::string TranslationOf(const std::string& word, std::uint8_t slot, unsigned edition) {
  return word + "/" + std::to_string(slot) + "." + std::to_string(edition);
}
std::string ExampleFor(const std::string& word, unsigned edition) {
  return edition % 3 == 0 ? "e." + word : std::string();
}

class SearchStress : public ::testing::Test {
 protected:
  void SetUp() override {
    pool_ = WordPool(random_);
    const std::vector<std::size_t> sizes = {0, kMainWords, kEditableWords, kThirdWords};
    app::Settings settings;
    for (std::uint8_t slot = 1; slot <= kSlots; ++slot) {
      const std::string path = BuildSlot(slot, Pick(pool_, sizes[slot], random_));
      settings.LexFile(slot) = Text((slot == kEditableSlot ? "!" : "") + path);
    }
    settings.LexCount = kSlots;
    set_.Open(settings);
    ASSERT_TRUE(set_.Unusable().empty());
    ASSERT_EQ(set_.EditableSlot(), kEditableSlot);
    ASSERT_TRUE(set_.Editable()->Editable());
    workers_ = std::make_unique<SearchWorkers>(set_.Lexicons(), window_, [] { return kDispItems; });
  }

  std::string BuildSlot(std::uint8_t slot, const std::vector<std::string>& words) {
    std::vector<BuildEntry> entries;
    for (const std::string& word : words) {
      const Pair pair{word, TranslationOf(word, slot, 0)};
      const std::string example = ExampleFor(word, static_cast<unsigned>(entries.size()));
      entries.push_back({Text(pair.word), Text(pair.translation), Text(example)});
      history_[slot].Added(pair, example, 0);
      if (slot == kEditableSlot) current_[word] = pair.translation;
    }
    BuildOptions options;
    options.BlockSize = kBlockSize;
    options.MinIndexSize = kIndexRoom;
    const BuildResult built = BuildDictionary(entries, options);
    EXPECT_TRUE(built.Ok()) << built.Message;
    paths_[slot] = dir_.File("slot" + std::to_string(slot) + ".dic");
    WriteBytes(paths_[slot], std::string(built.Bytes.begin(), built.Bytes.end()));
    return paths_[slot];
  }

  void Run();
  void Keystroke();
  void Edit();
  const std::string& EditedWord();
  void StartTranslation();
  void FetchExample();
  // The window's retry timer, played by the test's loop: it ticks every
  // kTickInterval from its start.
  void PlayTimer();
  void HandlePosted();
  void CheckLookup(const PublishedLookup& published);
  void CheckTranslationText(const std::string& text);
  std::vector<ResultEntry> ExpectedList(const PublishedLookup& published) const;
  std::string ExpectedTranslationText(std::uint32_t editableGeneration) const;
  void CheckFileMatchesModel();

  std::uint32_t EditableGeneration() const { return set_.Editable()->Generation(); }

  TempDir dir_;
  std::mt19937 random_{20240607};
  std::vector<std::string> pool_;
  std::array<std::string, kSlots + 1> paths_;
  std::array<EntryHistory, kSlots + 1> history_;
  // The editable dictionary's entries now: headword to translation.
  std::map<std::string, std::string> current_;
  unsigned edition_ = 0;

  // What is being typed: the word, and how much of it is in the field.
  std::string typing_;
  std::size_t typed_ = 0;

  // The running translation search: its term and the editable
  // dictionary's generations between which it scans.
  std::optional<std::string> translationTerm_;
  std::uint32_t translationFrom_ = 0;

  int listsChecked_ = 0;
  int edits_ = 0;
  int translationsChecked_ = 0;
  int examplesChecked_ = 0;
  int ticks_ = 0;

  app::DictionarySet set_;
  FakeSearchWindow window_;
  int timerStartsSeen_ = 0;
  std::chrono::steady_clock::time_point nextTick_;
  std::unique_ptr<SearchWorkers> workers_;
};

void SearchStress::Run() {
  std::uniform_int_distribution<int> action(0, 99);
  for (int done = 0; done < kActions && !HasFatalFailure(); ++done) {
    HandlePosted();
    PlayTimer();
    const int a = action(random_);
    if (a < 50) {
      // Fast typing: the next keys come while the look-up of the first runs.
      for (int keys = a % 3; keys >= 0; --keys) Keystroke();
    } else if (a < 80) {
      Edit();
    } else if (a < 85) {
      StartTranslation();
    } else if (a < 90) {
      FetchExample();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  workers_->WaitForWorkers();
  HandlePosted();
}

// The user types word after word into the search field, now and then
// taking a letter back; each change asks for a look-up.
void SearchStress::Keystroke() {
  std::uniform_int_distribution<int> choice(0, 9);
  if (typed_ >= typing_.size()) {
    typing_ = pool_[std::uniform_int_distribution<std::size_t>(0, pool_.size() - 1)(random_)];
    typed_ = 0;  // the field is emptied for the new word
  } else if (choice(random_) == 0 && typed_ > 0) {
    --typed_;
  } else {
    ++typed_;
  }
  window_.field = Text(typing_.substr(0, typed_));
  workers_->StartLookup();
}

// Half the edits change the entries around the word being typed, as a
// user edits what the list shows, so that they meet the blocks where the
// look-ups' cursors stand; the others are anywhere.
const std::string& SearchStress::EditedWord() {
  std::size_t at = std::uniform_int_distribution<std::size_t>(0, pool_.size() - 1)(random_);
  if (random_() % 2 == 0) {
    const auto near = std::lower_bound(pool_.begin(), pool_.end(), typing_.substr(0, typed_));
    at = static_cast<std::size_t>(near - pool_.begin()) + random_() % 8;
    at = at < 4 ? 0 : at - 4;  // a few before it too: they shift the entries a cursor stands at
  }
  return pool_[std::min(at, pool_.size() - 1)];
}

// An addition, deletion or change of one entry with its write-back, as the
// edit dialogs do them.
void SearchStress::Edit() {
  EditableDictionary& dict = *set_.Editable();
  const std::string& word = EditedWord();
  const auto present = current_.find(word);
  const unsigned edition = ++edition_;
  const Pair fresh{word, TranslationOf(word, kEditableSlot, edition)};
  const std::string example = ExampleFor(word, edition);
  EditResult result;
  if (present == current_.end()) {
    result = dict.AddEntry(Text(word), Text(fresh.translation), Text(example));
    ASSERT_EQ(result.Outcome, EditOutcome::Added) << DescribeEditResult(result);
  } else if (edition % 2 == 0) {
    result = dict.DeleteEntry(Text(word));
    ASSERT_EQ(result.Outcome, EditOutcome::Deleted) << DescribeEditResult(result);
  } else {
    result = dict.ModifyEntry(Text(word), Text(fresh.translation), Text(example));
    ASSERT_EQ(result.Outcome, EditOutcome::Modified) << DescribeEditResult(result);
  }
  const std::uint32_t generation = dict.Generation();
  EntryHistory& history = history_[kEditableSlot];
  if (present != current_.end()) {
    history.Removed({word, present->second}, generation);
    current_.erase(present);
  }
  if (result.Outcome != EditOutcome::Deleted) {
    history.Added(fresh, example, generation);
    current_[word] = fresh.translation;
  }
  const EditResult header = dict.WriteHeader();
  ASSERT_TRUE(header.Changed()) << DescribeEditResult(header);
  const EditResult index = dict.WriteIndex();
  ASSERT_TRUE(index.Changed()) << DescribeEditResult(index);
  workers_->ResetLookupCursor(kEditableSlot);
  ++edits_;
}

// A search for three symbols, started only when none runs, so that each
// result belongs to a known term.
void SearchStress::StartTranslation() {
  if (translationTerm_ || workers_->TranslationBusy()) return;
  std::uniform_int_distribution<std::size_t> symbol(0, kSymbols.size() - 1);
  std::string term(3, ' ');
  for (char& c : term) c = kSymbols[symbol(random_)];
  translationTerm_ = term;
  translationFrom_ = EditableGeneration();
  workers_->StartTranslation(Text(term));
  EXPECT_TRUE(workers_->TranslationBusy());
}

// The details command on an entry of the shown list, while the look-up
// worker may be reading the same dictionary.
void SearchStress::FetchExample() {
  const std::shared_ptr<const PublishedLookup> shown = workers_->LatestLookup();
  if (shown == nullptr || shown->List.Count == 0) return;
  ResultEntry entry = shown->List.Entries[1 + random_() % shown->List.Count];
  // An entry's place in its block holds only until its dictionary changes.
  if (entry.Slot == kEditableSlot && shown->Generations[kEditableSlot] != EditableGeneration()) return;
  ASSERT_TRUE(search::FetchExampleOf(set_.Lexicons(), entry));
  const Pair pair{entry.Word.str(), entry.Translation.str()};
  EXPECT_EQ(Printable(entry.Example.view()), Printable(history_[entry.Slot].ExampleOf(pair)))
      << "slot " << int{entry.Slot} << " " << Printable(pair.word);
  ++examplesChecked_;
}

void SearchStress::PlayTimer() {
  if (!window_.timerRunning) return;
  const auto now = std::chrono::steady_clock::now();
  if (window_.timerStarts != timerStartsSeen_) {
    timerStartsSeen_ = window_.timerStarts;
    nextTick_ = now + kTickInterval;
  } else if (now >= nextTick_) {
    nextTick_ += kTickInterval;
    workers_->RetryTick();
    ++ticks_;
  }
}

void SearchStress::HandlePosted() {
  for (const PostedMessage& m : window_.TakePosted()) {
    if (m.id == search::WM_LOOKUPDONE) {
      EXPECT_LE(m.mp1, search::kLookupTextSize);
      const std::shared_ptr<const PublishedLookup> shown = workers_->LatestLookup();
      ASSERT_NE(shown, nullptr);
      CheckLookup(*shown);
    } else {
      ASSERT_EQ(m.id, search::WM_TRANSLATIONDONE);
      ASSERT_TRUE(translationTerm_.has_value()) << "a translation result that nobody asked for";
      const std::string text = workers_->TakeTranslationText();
      EXPECT_EQ(m.mp1, text.size());
      CheckTranslationText(text);
      translationTerm_.reset();
    }
  }
}

std::string Describe(const search::ResultList& list) {
  std::ostringstream out;
  for (std::uint8_t i = 1; i <= list.Count; ++i) {
    const ResultEntry& e = list.Entries[i];
    out << "  " << int{e.Slot} << " " << Printable(e.Word.view()) << " " << Printable(e.Translation.view()) << "\n";
  }
  return out.str();
}

// The list a look-up of the published term must give, read from the model
// at the generations the list was read at: the first entries at or after
// the term, ties in slot order.
std::vector<ResultEntry> SearchStress::ExpectedList(const PublishedLookup& published) const {
  std::vector<ResultEntry> merged;
  for (std::uint8_t slot = 1; slot <= kSlots; ++slot) {
    for (const Pair& p : history_[slot].From(published.Term.str(), published.Generations[slot], kDispItems)) {
      ResultEntry e;
      e.Word = Text(p.word);
      e.Translation = Text(p.translation);
      e.Slot = slot;
      merged.push_back(e);
    }
  }
  std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a.Word < b.Word; });
  if (merged.size() > kDispItems) merged.resize(kDispItems);
  return merged;
}

void SearchStress::CheckLookup(const PublishedLookup& published) {
  // The suggestions for a miss are listed nearest first, not as a look-up.
  if (!published.FollowsTerm) return;
  const search::ResultList& list = published.List;
  const std::string term = Printable(published.Term.view());
  ASSERT_GT(list.Count, 0) << term;
  ASSERT_LE(list.Count, kDispItems) << term;
  std::string text;
  for (std::uint8_t i = 1; i <= list.Count; ++i) {
    const ResultEntry& e = list.Entries[i];
    if (i > 1) {
      EXPECT_TRUE(list.Entries[i - 1].Word <= e.Word) << "out of order, term " << term << "\n" << Describe(list);
    }
    text += e.Word == published.Term ? "*" : " ";
    text += e.Word.str() + " " + e.Translation.str() + "\r\n";
    EXPECT_EQ(e.LineEnd, text.size()) << term << " entry " << int{i};
  }
  EXPECT_EQ(Printable(published.ListText), Printable(text)) << term;
  const std::vector<ResultEntry> expected = ExpectedList(published);
  bool same = expected.size() == list.Count;
  for (std::size_t i = 0; same && i < expected.size(); ++i) {
    const ResultEntry& e = list.Entries[i + 1];
    same = e.Word == expected[i].Word && e.Translation == expected[i].Translation && e.Slot == expected[i].Slot;
  }
  search::ResultList wanted;
  for (const ResultEntry& e : expected) wanted.Entries[++wanted.Count] = e;
  EXPECT_TRUE(same) << "term " << term << ", editable generation " << published.Generations[kEditableSlot]
                    << "\nlisted:\n"
                    << Describe(list) << "expected:\n"
                    << Describe(wanted);
  ++listsChecked_;
}

// Hits from the front: the last slot's, each dictionary's in the reverse of
// its order; the editable dictionary as it was at one generation.
std::string SearchStress::ExpectedTranslationText(std::uint32_t editableGeneration) const {
  std::string text;
  for (std::uint8_t slot = kSlots; slot >= 1; --slot) {
    const std::uint32_t generation = slot == kEditableSlot ? editableGeneration : 0;
    const std::vector<Pair> hits = history_[slot].Containing(*translationTerm_, generation);
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) text += it->word + " " + it->translation + "\r\n";
  }
  return text;
}

void SearchStress::CheckTranslationText(const std::string& text) {
  EXPECT_LE(text.size(), search::kTranslationTextSize);
  // The scan of the editable dictionary holds its lock throughout, so it
  // saw one of the generations from the start of the search to now.
  bool matched = false;
  for (std::uint32_t g = translationFrom_; !matched && g <= EditableGeneration(); ++g) {
    matched = text == ExpectedTranslationText(g);
  }
  EXPECT_TRUE(matched) << "term " << Printable(*translationTerm_) << ", generations " << translationFrom_ << ".."
                       << EditableGeneration() << ":\n"
                       << Printable(text) << "\nexpected at the first:\n"
                       << Printable(ExpectedTranslationText(translationFrom_));
  ++translationsChecked_;
}

// The file, opened afresh, passes the checker, counts its entries and
// blocks in its header, and holds exactly the entries the edits left.
void SearchStress::CheckFileMatchesModel() {
  Dictionary reread;
  reread.Init(Text(paths_[kEditableSlot]));
  ASSERT_TRUE(reread.Status().Ok()) << DescribeStatus(reread.Status());
  const CheckReport report = CheckDictionary(reread);
  ASSERT_TRUE(report.Ok()) << report.Violation->Message << " at " << DescribePlace(report.Violation->Place);
  EXPECT_EQ(reread.EntryCount(), current_.size());
  EXPECT_EQ(reread.BlockCount(), reread.IndexCount());
  EntryReader entries(reread, LowestWord());
  std::map<std::string, std::string> read;
  ResultEntry e;
  while (entries.Next(e)) {
    EXPECT_TRUE(read.emplace(e.Word.str(), e.Translation.str()).second) << "twice: " << Printable(e.Word.view());
  }
  EXPECT_EQ(read.size(), current_.size());
  EXPECT_TRUE(read == current_) << "the file's entries differ from those the edits left";
}

TEST_F(SearchStress, LookUpsTranslationSearchesAndEditsAtOnce) {
  Run();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(workers_->LookupBusy());
  EXPECT_FALSE(workers_->TranslationBusy());
  EXPECT_FALSE(translationTerm_.has_value()) << "a translation search never reported";

  CheckFileMatchesModel();

  // A run that exercised nothing proves nothing.
  EXPECT_GT(listsChecked_, 0);
  EXPECT_GT(edits_, 0);
  EXPECT_GT(translationsChecked_, 0);
  EXPECT_GT(examplesChecked_, 0);
  std::cout << "[ stress   ] " << listsChecked_ << " lists, " << edits_ << " edits, " << translationsChecked_
            << " translation searches, " << examplesChecked_ << " examples, " << ticks_ << " timer ticks, "
            << window_.stuckReports << " look-ups dropped after ten retries\n";
}

}  // namespace
}  // namespace quildo::test
