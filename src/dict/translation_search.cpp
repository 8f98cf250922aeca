// The scan of a whole dictionary for translations that contain a term.
//
// Hits are shown newest first, the last entry of the file first, and only
// as many as the text holds; so the scan runs from the end of the file, and
// once its sink is full it goes on counting alone: the user is told how
// many hits were left out, and a count needs no headword expanded.
//
// Blocks are read in runs, as many neighbours as one read can take, and the
// term is looked for in each block's bytes as a whole. Only a block where
// it occurs is decoded, and only as far as its last occurrence: no
// translation crosses a block, so a block without the term has no hit.

#include <algorithm>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dict/dictionary.h"
#include "dict/entry_layout.h"
#include "dict/lock_hold.h"
#include "dict/term_finder.h"

namespace quildo {

namespace {

// The most one read takes: big enough that a read's cost is spread over
// many blocks, small enough to stay in the processor's cache.
constexpr std::size_t kRunBytes = 256 * 1024;

// The hits of one block. Its headwords are front coded, so they can only be
// expanded front to back; the hits are kept in that order and given to the
// sink back to front. Their storage is kept from block to block.
class BlockHits {
 public:
  void Clear() {
    words_.clear();
    hits_.clear();
  }
  void Add(const Text& word, std::string_view translation) {
    hits_.push_back(Hit{words_.size(), word.size(), translation});
    words_.append(word.view());
  }
  // How many of the hits, counted from the last, sink did not take.
  std::size_t GiveBackwards(HitSink& sink) const {
    for (auto hit = hits_.rbegin(); hit != hits_.rend(); ++hit) {
      if (!sink.Take(std::string_view(words_).substr(hit->wordStart, hit->wordLength), hit->translation)) {
        return static_cast<std::size_t>(hits_.rend() - hit);
      }
    }
    return 0;
  }

 private:
  struct Hit {
    std::size_t wordStart;
    std::size_t wordLength;
    std::string_view translation;  // inside the block
  };
  std::string words_;
  std::vector<Hit> hits_;
};

// Walks the entries of one block where the term occurs, with a private
// headword, and counts every entry whose translation (its first 255 bytes,
// as a Text holds it) holds a hit; with hits, also keeps them. Counting
// alone expands no headword.
std::size_t ScanBlock(const std::uint8_t* block, std::uint16_t blockSize, const TermFinder& finder, BlockHits* hits) {
  if (hits != nullptr) hits->Clear();
  const std::uint8_t* end = block + blockSize;
  // The first occurrence at or after the last place searched from.
  const std::uint8_t* found = finder.Find(block, blockSize);
  if (found == nullptr) return 0;  // before a headword is made: most blocks hold no hit
  Text word;
  std::size_t count = 0;
  std::uint16_t pos = 1;
  while (found != nullptr) {
    const EntryLayout entry = ReadEntryLayout(block, blockSize, pos, true);
    if (entry.AtEnd()) break;
    if (hits != nullptr) ExpandHeadword(block, entry, word, word);
    const std::size_t length = std::min<std::size_t>(entry.TranslationLength, Text::kCapacity);
    const std::uint8_t* translation = block + entry.TranslationPos - 1;
    const std::uint8_t* translationEnd = translation + length;
    if (found < translation) found = finder.Find(translation, static_cast<std::size_t>(end - translation));
    if (found != nullptr && found < translationEnd) {
      if (finder.FindInText(translation, length, found) != nullptr) {
        ++count;
        if (hits != nullptr) hits->Add(word, std::string_view(reinterpret_cast<const char*>(translation), length));
      } else {
        // Only matches across characters here: on from behind them.
        found = finder.Find(translationEnd, static_cast<std::size_t>(end - translationEnd));
      }
    }
    pos = entry.NextPos(pos);
  }
  return count;
}

}  // namespace

bool Dictionary::SearchTranslations(const Text& term, HitSink& hits, ScanPause pause, TermMatch match) {
  if (term.empty()) return true;
  const TermFinder finder(term, match);
  std::vector<std::uint8_t> run;
  BlockHits blockHits;
  bool counting = false;  // hits takes no more texts
  // The slot of the last block not scanned yet; 0 once all are.
  std::uint16_t last = 0;
  for (bool started = false;; started = true) {
    // Run by run under Lock, so that look-ups go on meanwhile; a file read
    // again meanwhile is scanned on from the same position.
    const LockHold hold(Lock(), LockWait());
    if (!hold) return false;
    if (!started) {
      FollowFile();
      last = IndexCount();
    }
    const std::uint16_t blockSize = ValidBlockSize();
    last = std::min(last, IndexCount());
    if (blockSize == 0 || last == 0) return true;
    const std::size_t runLimit = kRunBytes / blockSize;
    run.resize(runLimit * blockSize);
    // Slots whose blocks follow each other in the file are read at once.
    std::uint16_t blocks = 1;
    while (blocks < last && blocks < runLimit && Index.Block(last - blocks) + blocks == Index.Block(last)) {
      ++blocks;
    }
    const auto first = static_cast<std::uint16_t>(last - blocks + 1);
    const std::uint32_t offset = format::BlockOffset(IndexSize(), blockSize, Index.Block(first));
    const std::size_t bytes = static_cast<std::size_t>(blocks) * blockSize;
    const bool whole = ReadFileAt(offset, run.data(), bytes).Complete(bytes);
    for (std::uint16_t k = blocks; k-- > 0;) {
      // The worker runs at the lowest priority; yielding before each block
      // lets anything else that is ready run first.
      if (pause == ScanPause::BeforeEachBlock) std::this_thread::yield();
      std::uint8_t* block = run.data() + static_cast<std::size_t>(k) * blockSize;
      // A run that came short is read again block by block, so that every
      // block that is whole in the file is still scanned.
      if (!whole && !ReadBlock(Index.Block(first + k), block)) continue;
      if (counting) {
        if (const std::size_t found = ScanBlock(block, blockSize, finder, nullptr)) hits.Skip(found);
      } else {
        ScanBlock(block, blockSize, finder, &blockHits);
        if (const std::size_t left = blockHits.GiveBackwards(hits)) {
          if (!hits.CountsSkipped()) return true;
          hits.Skip(left);
          counting = true;
        }
      }
    }
    last = static_cast<std::uint16_t>(first - 1);
  }
}

}  // namespace quildo
