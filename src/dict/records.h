#pragma once

#include <cstdint>
#include <cstddef>
#include <deque>
#include <string_view>

#include "dict/format.h"
#include "dict/text.h"

namespace quildo {

// One slot of the in-memory index: a block and its first headword.
struct IndexSlot {
  Text FirstWord;
  std::uint16_t Block = 0;
};

// A position inside one dictionary. Positions in a block count from 1.
struct EntryCursor {
  Text Word;      // headword at the cursor; HighestWord at a block's end
  Text PrevWord;  // headword before it in the same block; empty at the start
  std::uint16_t IndexPos = 0;  // 1..IndexCount, 0 = none yet
  std::uint16_t Block = format::kNoBlock;
  std::uint16_t EntryLength = 0;  // 0 = end of block
  std::uint16_t EntryPos = 1;
  std::uint16_t ExtPos = 0;  // type byte of the first extended field
  std::uint8_t ExtType = 0;  // 0 = no extended part
};

// One entry found by a look-up.
struct ResultEntry {
  Text Word;
  Text Translation;
  Text Example;
  std::uint16_t Block = 0;
  std::uint16_t ExtPos = 0;
  std::uint8_t ExtType = 0;
  std::uint8_t Slot = 0;  // dictionary set slot 1..8
  std::uint16_t LineEnd = 0;
};

// One hit of the translation search.
struct HitNode {
  Text Word;
  Text Translation;
};

// Takes the hits of a translation search in the order they are shown: the
// newest first, that is the last dictionary's first and in each dictionary
// from its last entry back. The scan runs from the end of the file, so a
// sink whose text is full stops it: hits found earlier could never be
// shown behind a full text.
class HitSink {
 public:
  // False once the sink wants no more hits (the one given may or may not
  // have been taken); the scan then stops.
  virtual bool Take(std::string_view word, std::string_view translation) = 0;

 protected:
  ~HitSink() = default;
};

// The first hits a scan gives, up to a capacity: a term found in every
// entry of a large dictionary costs no more memory than a full text.
class HitList final : public HitSink {
 public:
  // The most lines of the smallest kind that the translation text can hold.
  static constexpr std::size_t kDefaultCapacity = 10240;

  explicit HitList(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  bool Take(std::string_view word, std::string_view translation) override {
    if (hits_.size() < capacity_) hits_.push_back(HitNode{Text(word), Text(translation)});
    return hits_.size() < capacity_;
  }
  void clear() { hits_.clear(); }
  bool empty() const { return hits_.empty(); }
  std::size_t size() const { return hits_.size(); }
  std::deque<HitNode>::const_iterator begin() const { return hits_.begin(); }
  std::deque<HitNode>::const_iterator end() const { return hits_.end(); }

 private:
  std::size_t capacity_;
  std::deque<HitNode> hits_;
};

}  // namespace quildo
