#include "search/folded_index.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "dict/lock_hold.h"

namespace quildo::search {

namespace {

std::uint64_t BigEndian(std::string_view bytes, std::size_t from, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = from + i;
    value = (value << 8) | (at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0u);
  }
  return value;
}

// An entry as the walk found it, with its headword kept aside for the
// compares that the prefix cannot settle.
struct WalkedEntry {
  FoldedPrefix Prefix;
  std::uint32_t Ordinal = 0;  // in the walk, which is byte order
};

class WalkedWords {
 public:
  void Add(const Text& word) {
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    bytes_.append(word.view());
  }
  std::string_view At(std::uint32_t ordinal) const {
    const std::uint32_t end =
        ordinal + 1 < starts_.size() ? starts_[ordinal + 1] : static_cast<std::uint32_t>(bytes_.size());
    return std::string_view(bytes_).substr(starts_[ordinal], end - starts_[ordinal]);
  }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> starts_;
};

// Folded order, and the walk's order for headwords that are the same bytes,
// so that the same file always gives the same index.
bool Before(const WalkedEntry& a, const WalkedEntry& b, const WalkedWords& words) {
  if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
  const std::strong_ordering order = FoldedOrder(words.At(a.Ordinal), words.At(b.Ordinal));
  return std::is_neq(order) ? std::is_lt(order) : a.Ordinal < b.Ordinal;
}

std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

FoldedIndex::FoldedIndex(std::vector<FoldedIndexEntry> entries, std::uint32_t epoch)
    : owned_(std::move(entries)), entries_(owned_), epoch_(epoch), serial_(NextSerial()) {}

FoldedIndex::FoldedIndex(std::shared_ptr<const FoldedIndexStore> store, std::uint32_t epoch)
    : store_(std::move(store)), entries_(store_->Entries()), epoch_(epoch), serial_(NextSerial()) {}

FoldedPrefix FoldedPrefix::Of(std::string_view folded) {
  return {BigEndian(folded, 0, 8), static_cast<std::uint32_t>(BigEndian(folded, 8, 4))};
}

std::shared_ptr<const FoldedIndex> BuildFoldedIndex(Dictionary& dict) {
  std::uint32_t epoch = 0;
  {
    const LockHold hold(dict.Lock(), dict.LockWait());
    if (!hold) return nullptr;
    dict.FollowFile();
    epoch = dict.BlockEpoch();
  }
  // A file that cannot be used has no entries to find.
  if (!dict.Status().Ok()) return std::make_shared<const FoldedIndex>(std::vector<FoldedIndexEntry>{}, epoch);
  auto reader = std::make_unique<BlockCursor>();
  if (!dict.Lookup(LowestWord(), *reader)) return nullptr;
  std::vector<WalkedEntry> walked;
  std::vector<FoldedIndexEntry> places;
  WalkedWords words;
  auto entry = std::make_unique<ResultEntry>();
  FoldedKey folded;
  // Each block passed without entries moves the reader on by a slot, so
  // there can be no more of them than slots.
  std::size_t emptyBlocks = 0;
  for (;;) {
    if (!dict.Next(*reader, *entry)) {
      // A block without entries (emptied, or damaged) ends Next's walk
      // although blocks with entries may follow it.
      const std::uint16_t slots = dict.IndexCount();
      if (reader->TimedOut || dict.BlockEpoch() != epoch || reader->At.IndexPos >= slots || ++emptyBlocks > slots)
        break;
      continue;
    }
    const EntryCursor& at = reader->At;
    Fold(entry->Word.view(), folded);
    const auto ordinal = static_cast<std::uint32_t>(walked.size());
    const auto pos = static_cast<std::uint16_t>(at.EntryPos - at.EntryLength - format::kEntryHeadSize);
    walked.push_back({FoldedPrefix::Of(folded.view()), ordinal});
    places.push_back({0, 0, entry->Block, pos});
    words.Add(entry->Word);
  }
  // A reader that read no block (a dictionary without entries) noted no epoch.
  const bool readStale = reader->BlockSize != 0 && reader->Epoch != epoch;
  if (reader->TimedOut || readStale || dict.BlockEpoch() != epoch) return nullptr;
  std::sort(walked.begin(), walked.end(),
            [&](const WalkedEntry& a, const WalkedEntry& b) { return Before(a, b, words); });
  std::vector<FoldedIndexEntry> entries;
  entries.reserve(walked.size());
  for (const WalkedEntry& w : walked)
    entries.push_back({w.Prefix.Head, w.Prefix.Tail, places[w.Ordinal].Block, places[w.Ordinal].Pos});
  return std::make_shared<const FoldedIndex>(std::move(entries), epoch);
}

}  // namespace quildo::search
