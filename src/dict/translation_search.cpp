// The scan of a whole dictionary for translations that contain a term.

#include <chrono>
#include <cstring>
#include <thread>

#include "dict/dictionary.h"
#include "dict/entry_layout.h"

namespace quildo {

namespace {

bool Contains(const std::uint8_t* haystack, std::size_t length, const Text& term) {
  return ::memmem(haystack, length, term.data(), term.size()) != nullptr;
}

// Walks one block's entries with a private headword; the dictionary's own
// cursor and block buffer are not touched.
void ScanBlock(const std::uint8_t* block, std::uint16_t blockSize, const Text& term, HitList& hits) {
  Text word;
  std::uint16_t pos = 1;
  for (;;) {
    const EntryLayout entry = ReadEntryLayout(block, blockSize, pos, true);
    if (entry.AtEnd()) return;
    ExpandHeadword(block, entry, word, word);
    const std::size_t length = std::min<std::size_t>(entry.TranslationLength, Text::kCapacity);
    const std::uint8_t* translation = block + entry.TranslationPos - 1;
    if (Contains(translation, length, term)) hits.push_front(HitNode{word, Text(translation, length)});
    pos = entry.NextPos(pos);
  }
}

}  // namespace

bool Dictionary::SearchTranslations(const Text& term, HitList& hits, ScanPause pause) {
  if (term.empty()) return true;
  BlockBytes block;
  for (std::uint16_t i = 1; i <= IndexCount(); ++i) {
    // The pause keeps a long scan from starving the rest of the program.
    if (pause == ScanPause::BeforeEachBlock) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (ReadBlock(Index[i].Block, block.data())) ScanBlock(block.data(), ValidBlockSize(), term, hits);
  }
  return true;
}

}  // namespace quildo
