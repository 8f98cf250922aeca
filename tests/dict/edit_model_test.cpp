// Random adds, deletes and modifies on a dictionary with small blocks,
// checked after every step against a plain sorted list of entries: the
// file must pass the checker and hold exactly the list's entries, and so
// must the dictionary in memory, across closing and reopening it.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dict/editable_dictionary.h"
#include "dict/memory_file_store.h"
#include "edit_model_support.h"

namespace quildo {
namespace {

using test::EntryModel;
using test::ModelEntry;

constexpr std::size_t kBlockSize = 256;
constexpr int kSteps = 2000;
constexpr std::uint32_t kSeeds[] = {11, 29, 47};
// One step in this many closes the dictionary and opens it again.
constexpr std::uint32_t kReopenOneIn = 150;
// Steps shown with a failure, and how much of each translation.
constexpr std::size_t kHistoryShown = 25;
constexpr std::size_t kTranslationShown = 12;

enum class WordKind { Distinct, Repeated };

struct RunCase {
  const char* Name;
  WordKind Words;
  std::size_t IndexSize;  // of the starting file
  std::size_t Hover;      // the number of entries the run stays near
  bool IndexMayFill;      // NoIndexRoom is an allowed answer
};

enum class Op { Add, Delete, Modify };

struct Step {
  Op Kind = Op::Add;
  ModelEntry Entry;  // only the word for a delete
};

std::string Printable(const std::string& bytes) {
  std::string out;
  for (const unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string Describe(const Step& s) {
  static const char* const kNames[] = {"add", "delete", "modify"};
  std::ostringstream out;
  out << kNames[static_cast<int>(s.Kind)] << " \"" << Printable(s.Entry.Word) << '"';
  if (s.Kind != Op::Delete) {
    out << " t" << s.Entry.Translation.size() << " e" << s.Entry.Example.size() << " ("
        << s.Entry.Translation.substr(0, kTranslationShown) << ")";
  }
  return out.str();
}

class ModelRun {
 public:
  ModelRun(const RunCase& c, std::uint32_t seed) : case_(c), seed_(seed), random_(seed) {}

  ::testing::AssertionResult Go(int steps) {
    if (auto started = Start(); !started) return started;
    for (int i = 0; i < steps; ++i) {
      const Step step = Choose();
      Remember(Describe(step));
      if (auto done = Apply(step); !done) return Failure(i, done);
      if (auto held = Verify(step.Entry.Word); !held) return Failure(i, held);
      if (random_() % kReopenOneIn == 0) {
        Remember("(close and reopen)");
        if (auto reopened = Reopen(); !reopened) return Failure(i, reopened);
      }
    }
    return ::testing::AssertionSuccess();
  }

  int Count(EditOutcome outcome) const {
    const auto it = outcomes_.find(outcome);
    return it == outcomes_.end() ? 0 : it->second;
  }
  std::size_t LongestRun() const { return longestRun_; }

 private:
  ::testing::AssertionResult Start() {
    std::vector<BuildEntry> entries;
    for (std::size_t i = 0; i < case_.Hover / 2; ++i) {
      const ModelEntry e = RandomEntry(case_.Words == WordKind::Distinct ? NewWord(entries) : RunWord());
      entries.push_back(test::MakeBuildEntry(e.Word, e.Translation, e.Example));
    }
    BuildOptions options;
    options.BlockSize = kBlockSize;
    options.IndexSize = case_.IndexSize;
    files_.Put(path_, test::BuiltBytes(entries, options));
    model_ = EntryModel::FromBuild(entries);
    return Reopen();
  }

  ::testing::AssertionResult Reopen() {
    dict_ = std::make_unique<EditableDictionary>(files_);
    dict_->Init(Text(path_));
    if (!dict_->Editable())
      return ::testing::AssertionFailure() << "not editable: " << DescribeRefusal(dict_->Refusal());
    return test::HoldsExactly(*dict_, model_);
  }

  // ---- Choosing a step -------------------------------------------------------

  std::string RandomWord() {
    static const std::string kAlphabet = "abcdab\x81\xfe";
    std::string w(1 + random_() % 10, 'a');
    for (char& c : w) c = kAlphabet[random_() % kAlphabet.size()];
    return w;
  }

  // Prefixes of one another, so that keys grow shorter and longer; "run"
  // most of all, to give runs of one headword over many blocks.
  std::string RunWord() {
    static const char* const kWords[] = {"run",  "run",    "run", "run", "run",      "r",   "ru",
                                         "runs", "runner", "a",   "zz",  "\x81\x40", "\xfe"};
    return kWords[random_() % std::size(kWords)];
  }

  std::string NewWord(const std::vector<BuildEntry>& taken) {
    for (;;) {
      const std::string w = RandomWord();
      bool used = model_.Count(w) != 0;
      for (const BuildEntry& e : taken) used = used || e.Word.str() == w;
      if (!used) return w;
    }
  }

  std::string WordToAdd() { return case_.Words == WordKind::Distinct ? NewWord({}) : RunWord(); }

  std::string PresentWord() {
    if (model_.Size() == 0) return WordToAdd();
    return model_.Entries()[random_() % model_.Size()].Word;
  }

  std::string AbsentWord() {
    for (;;) {
      const std::string w = RandomWord();
      if (model_.Count(w) == 0) return w;
    }
  }

  std::string Filler(char c, std::size_t most) { return std::string(random_() % (most + 1), c); }

  ModelEntry RandomEntry(const std::string& word) {
    ++serial_;
    ModelEntry e{word, "t" + std::to_string(serial_) + Filler('x', 30), ""};
    if (random_() % 20 == 0) e.Translation.clear();
    if (random_() % 4 == 0) e.Example = "e" + std::to_string(serial_) + Filler('y', 20);
    return e;
  }

  // An entry a few bytes either side of the largest that fits a block.
  ModelEntry LargeEntry(const std::string& word) {
    ModelEntry e = RandomEntry(word);
    const std::size_t total = kBlockSize - 3 + random_() % 7;
    const std::size_t fixed = word.size() + e.Example.size() + test::FitMargin(e.Example);
    e.Translation.resize(total - fixed, 'L');
    return e;
  }

  Step Choose() {
    const bool grow = model_.Size() < case_.Hover;
    const std::uint32_t r = random_() % 100;
    if (r < 3) {
      if (random_() % 3 == 0) return {Op::Modify, LargeEntry(PresentWord())};
      return {Op::Add, LargeEntry(WordToAdd())};
    }
    if (r < (grow ? 55u : 35u)) return {Op::Add, RandomEntry(WordToAdd())};
    if (r < (grow ? 78u : 80u)) return {Op::Delete, {random_() % 10 == 0 ? AbsentWord() : PresentWord(), "", ""}};
    const bool absent = random_() % 7 == 0;
    return {Op::Modify, RandomEntry(absent ? WordToAdd() : PresentWord())};
  }

  // ---- Applying it -----------------------------------------------------------

  EditResult Run(const Step& s) {
    // As the window and quildo-tool make it: with its write-back.
    EditRequest request{EditKind::Add, Text(s.Entry.Word), Text(s.Entry.Translation), Text(s.Entry.Example)};
    if (s.Kind == Op::Delete) request.Kind = EditKind::Delete;
    if (s.Kind == Op::Modify) request.Kind = EditKind::Modify;
    return dict_->ApplyEdit(request);
  }

  // The answer the model expects when the edit goes through.
  EditOutcome Success(const Step& s) const {
    const bool present = model_.Count(s.Entry.Word) != 0;
    switch (s.Kind) {
      case Op::Add:
        return EditOutcome::Added;
      case Op::Delete:
        return present ? EditOutcome::Deleted : EditOutcome::NotFound;
      case Op::Modify:
        return present ? EditOutcome::Modified : EditOutcome::Added;
    }
    return EditOutcome::Written;
  }

  ::testing::AssertionResult Apply(const Step& s) {
    const bool tooLarge = s.Kind != Op::Delete && test::TooLargeForBlock(s.Entry, kBlockSize);
    const EditOutcome success = Success(s);
    // Only a refusal must keep the file; reading it for every step would
    // cost more than the edits.
    const bool mayBeRefused = tooLarge || s.Kind == Op::Modify || success == EditOutcome::NotFound;
    const std::string before = mayBeRefused ? files_.Bytes(path_) : std::string();
    const EditResult result = Run(s);
    ++outcomes_[result.Outcome];

    const bool refusedForRoom = case_.IndexMayFill && result.Outcome == EditOutcome::NoIndexRoom;
    const EditOutcome expected = tooLarge ? EditOutcome::EntryTooLarge : success;
    if (result.Outcome != expected && !refusedForRoom) {
      EditResult wanted;
      wanted.Outcome = expected;
      wanted.Value = kBlockSize;  // what a refusal for size names
      return ::testing::AssertionFailure()
             << "answered \"" << DescribeEditResult(result) << "\", expected \"" << DescribeEditResult(wanted) << '"';
    }
    if (result.Outcome == EditOutcome::Added || result.Outcome == EditOutcome::Modified ||
        result.Outcome == EditOutcome::Deleted) {
      if (s.Kind != Op::Add) model_.Delete(s.Entry.Word);
      if (s.Kind != Op::Delete) model_.Add(s.Entry);
      longestRun_ = std::max(longestRun_, model_.Count(s.Entry.Word));
    }
    // Refusals that must leave the file as it was; a refused addition may
    // have split blocks on its way.
    const bool keepsFile = result.Outcome == EditOutcome::EntryTooLarge || result.Outcome == EditOutcome::NotFound ||
                           (s.Kind == Op::Modify && !result.Changed());
    if (keepsFile && files_.Bytes(path_) != before) {
      return ::testing::AssertionFailure()
             << "refused with \"" << DescribeEditResult(result) << "\" but changed the file";
    }
    if (auto written = test::WriteBack(*dict_); !written) return written;
    if (s.Kind == Op::Modify && keepsFile && files_.Bytes(path_) != before) {
      return ::testing::AssertionFailure() << "refused modify left header or index different once written back";
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult Verify(const std::string& touched) {
    if (auto file = test::FileHolds(path_, model_, files_); !file) return file << " (file)";
    if (auto memory = test::HoldsExactly(*dict_, model_); !memory) return memory << " (in memory)";
    // A look-up of the word lists its whole run, then what follows it.
    Dictionary fresh(files_);
    fresh.Init(Text(path_));
    const std::size_t count = model_.Count(touched) + 1;
    if (auto run = test::SameEntries(test::ReadEntries(fresh, touched, count), model_.From(touched, count)); !run) {
      return run << " (look-up of \"" << Printable(touched) << "\")";
    }
    return ::testing::AssertionSuccess();
  }

  void Remember(std::string what) {
    history_.push_back(std::move(what));
    if (history_.size() > kHistoryShown) history_.pop_front();
  }

  ::testing::AssertionResult Failure(int step, const ::testing::AssertionResult& why) {
    auto failure = ::testing::AssertionFailure();
    failure << case_.Name << ", seed " << seed_ << ", step " << step << ": " << why.message() << "\nlast steps:";
    for (const std::string& h : history_) failure << "\n  " << h;
    return failure;
  }

  const RunCase& case_;
  std::uint32_t seed_;
  std::mt19937 random_;
  // In memory: flushes order the writes against a crash, which the
  // interruption test covers on real files; here they would only make the
  // thousands of edits wait.
  MemoryFiles files_;
  std::string path_ = "edit.dic";
  EntryModel model_;
  std::unique_ptr<EditableDictionary> dict_;
  std::uint32_t serial_ = 0;
  std::deque<std::string> history_;
  std::map<EditOutcome, int> outcomes_;
  std::size_t longestRun_ = 0;
};

void RunAllSeeds(const RunCase& c, const std::function<void(const ModelRun&)>& also = {}) {
  for (const std::uint32_t seed : kSeeds) {
    ModelRun run(c, seed);
    ASSERT_TRUE(run.Go(kSteps));
    // A run that never took these paths would prove nothing about them.
    EXPECT_GT(run.Count(EditOutcome::EntryTooLarge), 0) << seed;
    EXPECT_GT(run.Count(EditOutcome::Added), 0) << seed;
    EXPECT_GT(run.Count(EditOutcome::Deleted), 0) << seed;
    EXPECT_GT(run.Count(EditOutcome::Modified), 0) << seed;
    EXPECT_GT(run.Count(EditOutcome::NotFound), 0) << seed;
    if (also) also(run);
  }
}

TEST(EditModel, DistinctHeadwords) { RunAllSeeds({"distinct headwords", WordKind::Distinct, 4096, 220, false}); }

TEST(EditModel, RunsOfOneHeadwordLongerThanABlock) {
  RunAllSeeds({"repeated headwords", WordKind::Repeated, 4096, 250, false}, [](const ModelRun& run) {
    // A 256-byte block holds at most about 40 of these entries.
    EXPECT_GT(run.LongestRun(), 60u);
  });
}

TEST(EditModel, SmallIndexAreaRefusesNewBlocks) {
  RunAllSeeds({"small index area", WordKind::Distinct, 100, 120, true},
              [](const ModelRun& run) { EXPECT_GT(run.Count(EditOutcome::NoIndexRoom), 0); });
}

}  // namespace
}  // namespace quildo
