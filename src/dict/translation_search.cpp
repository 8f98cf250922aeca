// The scan of a whole dictionary for translations that contain a term.
//
// Blocks are read in runs, as many neighbours as one read can take, and the
// term is looked for in each block's bytes as a whole. Only a block where
// it occurs is decoded, and only as far as its last occurrence: no
// translation crosses a block, so a block without the term has no hit.

#include <algorithm>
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

// Walks the entries of one block where the term occurs, with a private
// headword, and puts a hit at the front for every entry whose translation
// (its first 255 bytes, as a Text holds it) contains the whole term.
void ScanBlock(const std::uint8_t* block, std::uint16_t blockSize, const TermFinder& finder, HitList& hits) {
  const std::uint8_t* end = block + blockSize;
  // The first occurrence at or after the last place searched from.
  const std::uint8_t* found = finder.Find(block, blockSize);
  Text word;
  std::uint16_t pos = 1;
  while (found != nullptr) {
    const EntryLayout entry = ReadEntryLayout(block, blockSize, pos, true);
    if (entry.AtEnd()) return;
    ExpandHeadword(block, entry, word, word);
    const std::size_t length = std::min<std::size_t>(entry.TranslationLength, Text::kCapacity);
    const std::uint8_t* translation = block + entry.TranslationPos - 1;
    if (found < translation) found = finder.Find(translation, static_cast<std::size_t>(end - translation));
    if (found != nullptr && found + finder.size() <= translation + length) {
      hits.push_front(HitNode{word, Text(translation, length)});
    }
    pos = entry.NextPos(pos);
  }
}

}  // namespace

bool Dictionary::SearchTranslations(const Text& term, HitList& hits, ScanPause pause) {
  if (term.empty()) return true;
  const TermFinder finder(term);
  std::vector<std::uint8_t> run;
  for (std::uint16_t first = 1;;) {
    // Run by run under Lock, so that look-ups go on meanwhile; a file read
    // again meanwhile is scanned on from the same position.
    const LockHold hold(Lock(), LockWait());
    if (!hold) return false;
    if (first == 1) FollowFile();
    const std::uint16_t blockSize = ValidBlockSize();
    const std::uint16_t count = IndexCount();
    if (blockSize == 0 || first > count) return true;
    const std::size_t runLimit = kRunBytes / blockSize;
    run.resize(runLimit * blockSize);
    // Slots whose blocks follow each other in the file are read at once.
    std::uint16_t blocks = 1;
    while (first + blocks <= count && blocks < runLimit &&
           Index.Block(first + blocks) == Index.Block(first) + blocks) {
      ++blocks;
    }
    const std::uint32_t offset = format::BlockOffset(IndexSize(), blockSize, Index.Block(first));
    const std::size_t bytes = static_cast<std::size_t>(blocks) * blockSize;
    const bool whole = ReadFileAt(offset, run.data(), bytes).Complete(bytes);
    for (std::uint16_t k = 0; k < blocks; ++k) {
      // The worker runs at the lowest priority; yielding before each block
      // lets anything else that is ready run first.
      if (pause == ScanPause::BeforeEachBlock) std::this_thread::yield();
      std::uint8_t* block = run.data() + static_cast<std::size_t>(k) * blockSize;
      // A run that came short is read again block by block, so that every
      // block that is whole in the file is still scanned.
      if (whole || ReadBlock(Index.Block(first + k), block)) ScanBlock(block, blockSize, finder, hits);
    }
    first = static_cast<std::uint16_t>(first + blocks);
  }
}

}  // namespace quildo
