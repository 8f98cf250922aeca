#pragma once

// A consistency check of a whole dictionary file: everything that look-up,
// iteration and the block writer rely on, reported as the first fault found.

#include <cstdint>
#include <optional>
#include <string>

#include "dict/dictionary.h"
#include "dict/format.h"

namespace quildo {

enum class CheckFault : std::uint8_t {
  NotUsable,            // the file could not be opened as a dictionary
  IndexWalk,            // no terminator inside the index area, or too many entries
  IndexCountMismatch,   // the header's index count differs from the index
  IndexOrder,           // a first word below the one before it
  BlockNumberTooHigh,   // 32767 and above are not supported
  BlockNumberRepeated,  // two index entries name one block
  BlockUnreadable,      // the block is not whole in the file
  EntryDamaged,         // an entry runs past its block, or no room for the end mark
  EmptyBlock,           // an indexed block without entries
  PrefixNotZero,        // the first entry of a block borrows from nothing
  PrefixTooLong,        // longer than the previous headword
  HeadwordTooLong,      // more than 255 bytes
  OrderInBlock,         // a headword below the one before it
  BelowPreviousBlock,   // a block's first headword below the last of the block before
  FirstWordMismatch,    // the index's first word is not the block's first headword
  AboveNextIndexWord,   // a headword above the first word of the next index entry
  TailNotZero,          // a non-zero byte after the end mark
};

enum class CheckArea : std::uint8_t { File, Header, Index, Block };

// Where a fault lies. Byte positions count from 1 (1 = the block's first
// byte); 0 stands for the block as a whole.
struct CheckPlace {
  CheckArea Area = CheckArea::File;
  std::uint16_t IndexPos = 0;  // 1..IndexCount; 0 = none (the index as a whole)
  std::uint16_t Block = format::kNoBlock;
  std::uint16_t BytePos = 0;

  friend bool operator==(const CheckPlace&, const CheckPlace&) = default;
};

struct CheckViolation {
  CheckFault Fault = CheckFault::NotUsable;
  CheckPlace Place;
  // An English sentence; headwords it quotes are the dictionary's own bytes.
  std::string Message;
};

struct CheckSummary {
  std::uint32_t Entries = 0;
  std::uint16_t Blocks = 0;
  std::uint16_t BlockSize = 0;  // in bytes
};

struct CheckReport {
  std::optional<CheckViolation> Violation;  // the first fault found
  CheckSummary Summary;                     // filled when there is none

  bool Ok() const { return !Violation.has_value(); }
};

// The checks that read no block: the index can be walked, agrees with the
// header's count, is in order of its first words, names each supported
// block once, and every block it names is whole in the file. Cheap enough
// for every open and every edit; the first fault found, or nothing.
std::optional<CheckViolation> CheckIndex(const Dictionary& dictionary);

// How the index's first word for a block must stand to the block's first
// headword.
enum class FirstWordRule : std::uint8_t {
  Equal,     // as every writer of this system leaves them
  NotAbove,  // a key below the first headword too, as a file written elsewhere
             // may have: look-ups find every entry, and the edits handle it
};

// What the check of one block needs from its neighbours in index order.
struct BlockNeighbours {
  const Text& FirstWord;      // the index's first word for this block
  const Text& NextFirstWord;  // of the next index entry; HighestWord after the last
  const Text* PreviousLast;   // last headword of the block before; none for the first, or when unknown
  FirstWordRule Rule = FirstWordRule::Equal;
};

struct BlockFindings {
  std::optional<CheckViolation> Violation;  // the first fault found
  Text LastWord;                            // the last headword, when there is no fault
  std::uint32_t Entries = 0;
};

// The checks CheckDictionary makes of each block, on one block's bytes
// (size of them): its entries whole, their prefixes and headwords in
// bounds, the headwords in order and between its neighbours' bounds, at
// least one entry, and zeros after the end mark. indexPos and block name
// the place of a fault.
BlockFindings CheckBlock(const std::uint8_t* bytes, std::uint16_t size, std::uint16_t indexPos, std::uint16_t block,
                         const BlockNeighbours& neighbours);

// CheckIndex, then reads every indexed block of the dictionary's file (not through its block
// buffer, so the dictionary's cursor is left alone).
CheckReport CheckDictionary(const Dictionary& dictionary);

// E.g. "block 3 (index position 2), byte 17", "index position 4", "header".
std::string DescribePlace(const CheckPlace& place);
// The place, a colon and the message, as `quildo-tool check` prints them.
std::string DescribeViolation(const CheckViolation& violation);

}  // namespace quildo
