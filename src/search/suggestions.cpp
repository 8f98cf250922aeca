#include "search/suggestions.h"

#include <algorithm>
#include <bit>

#include "search/fold.h"
#include "search/suggestion_distance.h"

namespace quildo::search {

namespace {

// One headword as read, before the folded forms are made distinct.
struct Read {
  std::uint32_t FoldedStart;
  std::uint32_t SpellingStart;
  std::uint16_t FoldedSize;
  std::uint8_t SpellingSize;
  std::uint8_t Slot;
};

struct Candidate {
  std::uint8_t Distance;
  bool OtherFirst;  // the word does not begin with the term's first character
  std::uint32_t Id;

  auto operator<=>(const Candidate&) const = default;
};

class Reading {
 public:
  bool ReadSlot(Dictionary& dict, std::uint8_t slot) {
    BlockCursor reader;
    Dictionary::InitCursor(reader);
    if (!dict.Lookup(Text(), reader)) return false;
    ResultEntry entry;
    while (dict.Next(reader, entry)) Add(entry.Word, slot);
    return !reader.TimedOut;
  }

  // Stable, so that of one folded form the lowest slot's first spelling
  // stays in front.
  void SortByFolded() {
    std::ranges::stable_sort(reads_, [this](const Read& a, const Read& b) { return FoldedOf(a) < FoldedOf(b); });
  }

  std::string_view FoldedOf(const Read& read) const { return {folded_.data() + read.FoldedStart, read.FoldedSize}; }
  std::string_view SpellingOf(const Read& read) const {
    return {spellings_.data() + read.SpellingStart, read.SpellingSize};
  }
  const std::vector<Read>& Reads() const { return reads_; }

 private:
  void Add(const Text& word, std::uint8_t slot) {
    FoldedKey key;
    Fold(word.view(), key);
    reads_.push_back({static_cast<std::uint32_t>(folded_.size()), static_cast<std::uint32_t>(spellings_.size()),
                      key.Size, static_cast<std::uint8_t>(word.size()), slot});
    folded_.append(key.view());
    spellings_.append(word.view());
  }

  std::vector<Read> reads_;
  std::string folded_;
  std::string spellings_;
};

}  // namespace

// Why this layout: a miss must be answered over a million and more
// headwords in a few milliseconds, and a word of length n can be within
// distance 2 only of words of length n-2..n+2, so the words are kept by
// length, each bucket one flat run of fixed-size characters that is read
// straight through. A character signature turns most words away before the
// distance is worked. Only the distinct folded forms are kept, in folded
// order, so that the rank is the last tie-break and a word is one
// suggestion however many dictionaries have it.
bool SuggestionStore::Build(const LexSlots& slots) {
  *this = SuggestionStore();
  Reading reading;
  for (std::uint8_t slot = 1; slot <= slots.Count; ++slot) {
    generations_[slot] = slots[slot].Generation();
    if (!reading.ReadSlot(slots[slot], slot)) {
      *this = SuggestionStore();
      return false;
    }
  }
  reading.SortByFolded();
  std::string_view last;
  bool any = false;
  for (const Read& read : reading.Reads()) {
    const std::string_view folded = reading.FoldedOf(read);
    if (folded.empty() || (any && folded == last)) continue;
    any = true;
    last = folded;
    const auto id = static_cast<std::uint32_t>(slots_.size());
    spellings_.append(reading.SpellingOf(read));
    spellingEnds_.push_back(static_cast<std::uint32_t>(spellings_.size()));
    slots_.push_back(read.Slot);
    const std::vector<std::uint16_t> chars = SplitCharacters(folded);
    if (buckets_.size() <= chars.size()) buckets_.resize(chars.size() + 1);
    Bucket& bucket = buckets_[chars.size()];
    bucket.Chars.insert(bucket.Chars.end(), chars.begin(), chars.end());
    bucket.Signatures.push_back(CharacterSignature(chars));
    bucket.Ids.push_back(id);
  }
  // Kept for as long as the set is open: the room that growing left is
  // given back.
  spellings_.shrink_to_fit();
  spellingEnds_.shrink_to_fit();
  slots_.shrink_to_fit();
  for (Bucket& bucket : buckets_) {
    bucket.Chars.shrink_to_fit();
    bucket.Signatures.shrink_to_fit();
    bucket.Ids.shrink_to_fit();
  }
  return true;
}

std::vector<Suggestion> SuggestionStore::Suggest(const Text& term, std::size_t limit) const {
  const std::vector<std::uint16_t> pattern = SplitCharacters(FoldToString(term.view()));
  if (pattern.empty() || limit == 0) return {};
  const DistanceMatcher matcher(pattern);
  const std::uint64_t termSignature = CharacterSignature(pattern);
  constexpr std::uint8_t kBound = kMaxSuggestionDistance;
  std::vector<Candidate> found;
  const std::size_t shortest = pattern.size() > kBound ? pattern.size() - kBound : 1;
  for (std::size_t length = shortest; length <= pattern.size() + kBound && length < buckets_.size(); ++length) {
    const Bucket& bucket = buckets_[length];
    for (std::size_t i = 0; i < bucket.Ids.size(); ++i) {
      const std::uint64_t signature = bucket.Signatures[i];
      if (std::popcount(termSignature & ~signature) > kBound || std::popcount(signature & ~termSignature) > kBound)
        continue;
      const std::span<const std::uint16_t> word(bucket.Chars.data() + i * length, length);
      const std::uint8_t distance = matcher.Distance(word, kBound);
      if (distance > kBound) continue;
      found.push_back({distance, word[0] != pattern[0], bucket.Ids[i]});
    }
  }
  const std::size_t kept = std::min(limit, found.size());
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end());
  std::vector<Suggestion> suggestions;
  for (std::size_t i = 0; i < kept; ++i) {
    const std::uint32_t id = found[i].Id;
    const std::uint32_t start = id == 0 ? 0 : spellingEnds_[id - 1];
    suggestions.push_back(
        {Text(std::string_view(spellings_).substr(start, spellingEnds_[id] - start)), slots_[id], found[i].Distance});
  }
  return suggestions;
}

std::size_t SuggestionStore::MemoryBytes() const {
  std::size_t bytes = spellings_.capacity() + spellingEnds_.capacity() * sizeof(std::uint32_t) + slots_.capacity();
  for (const Bucket& bucket : buckets_) {
    bytes += bucket.Chars.capacity() * sizeof(std::uint16_t) + bucket.Signatures.capacity() * sizeof(std::uint64_t) +
             bucket.Ids.capacity() * sizeof(std::uint32_t);
  }
  return bytes;
}

std::uint8_t SuggestionDistance(std::string_view a, std::string_view b) {
  const std::vector<std::uint16_t> pattern = SplitCharacters(FoldToString(a));
  const DistanceMatcher matcher(pattern);
  return matcher.Distance(SplitCharacters(FoldToString(b)), kMaxSuggestionDistance);
}

std::vector<Suggestion> Suggest(const Text& term, const LexSlots& slots, std::size_t limit) {
  SuggestionStore store;
  if (!store.Build(slots)) return {};
  return store.Suggest(term, limit);
}

}  // namespace quildo::search
