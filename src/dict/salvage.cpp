// Salvage: every readable entry of every block the index names, once; the
// copies an interrupted split leaves in the block it split are dropped.

#include "dict/salvage.h"

#include <array>
#include <set>

#include "dict/block_number_set.h"
#include "dict/entry_layout.h"
#include "dict/lock_hold.h"

namespace quildo {

namespace {

std::string Number(std::size_t n) { return std::to_string(n); }
std::string Quoted(const Text& word) { return "\"" + word.str() + "\""; }

// An entry as read, with where it stood and whether its headword lies in
// the key range that the index gives its block.
struct ReadEntry {
  BuildEntry Entry;
  std::uint16_t IndexPos = 0;
  std::uint16_t Block = 0;
  std::uint16_t BytePos = 0;
  bool InRange = true;
};

class BlockReader {
 public:
  BlockReader(const Dictionary& dict, std::vector<SalvageNote>& notes) : dict_(dict), notes_(notes) {}
  // Appends the block's readable entries to entries.
  void Read(std::uint16_t indexPos, std::vector<ReadEntry>& entries);

 private:
  void Note(SalvageLoss loss, std::uint16_t bytePos, const Text& word, std::string message) {
    notes_.push_back({loss, indexPos_, block_, bytePos, word, std::move(message)});
  }
  bool ReadBytes();
  void ReadBody(const EntryLayout& entry, std::uint16_t pos, BuildEntry& out);

  const Dictionary& dict_;
  std::vector<SalvageNote>& notes_;
  std::array<std::uint8_t, format::kMaxBlockSize> bytes_{};
  std::uint16_t indexPos_ = 0;
  std::uint16_t block_ = 0;
  std::size_t available_ = 0;  // bytes of the block that the file holds
};

bool BlockReader::ReadBytes() {
  bytes_.fill(0);
  available_ = dict_.ReadBlockBytes(block_, bytes_.data());
  if (available_ == 0) {
    Note(SalvageLoss::BlockMissing, 0, Text(), "the file ends before the block; its entries are lost");
    return false;
  }
  return true;
}

void BlockReader::Read(std::uint16_t indexPos, std::vector<ReadEntry>& entries) {
  // The slot's keys and its block from one index, even while another
  // thread reads the file again.
  const UntimedHold hold(dict_.Lock());
  indexPos_ = indexPos;
  block_ = dict_.IndexBlock(indexPos);
  if (!ReadBytes()) return;
  const std::uint16_t size = dict_.BlockSize();
  const Text lower(dict_.IndexWord(indexPos));
  const Text upper(dict_.IndexWord(static_cast<std::uint16_t>(indexPos + 1)));
  Text previous;
  std::uint16_t pos = 1;
  for (;;) {
    const EntryLayout entry = ReadEntryLayout(bytes_.data(), size, pos, true);
    const std::size_t last = entry.Damaged || entry.AtEnd() ? std::size_t{pos} + 1 : entry.NextPos(pos) - 1u;
    if (last > available_ || (entry.Damaged && available_ < size)) {
      Note(SalvageLoss::BlockCut, pos, Text(),
           "the file ends at byte " + Number(available_) + " of the block; what stood from byte " + Number(pos) +
               " on is lost");
      return;
    }
    if (entry.Damaged) {
      Note(SalvageLoss::EntriesDamaged, pos, Text(),
           "the entry here runs past the block or lacks its parts; the block's entries from here on are lost");
      return;
    }
    if (entry.AtEnd()) return;
    ReadEntry read;
    ExpandHeadword(bytes_.data(), entry, previous, read.Entry.Word);
    ReadBody(entry, pos, read.Entry);
    read.IndexPos = indexPos;
    read.Block = block_;
    read.BytePos = pos;
    // A headword equal to the next block's key is in range only in a block
    // keyed by it too, so that the split entry left behind counts as a copy.
    read.InRange = !(read.Entry.Word < lower) && (read.Entry.Word < upper || read.Entry.Word == lower);
    previous = read.Entry.Word;
    entries.push_back(std::move(read));
    pos = entry.NextPos(pos);
  }
}

// The translation, and the example when the first extended field is text;
// a new file holds no more than that.
void BlockReader::ReadBody(const EntryLayout& entry, std::uint16_t pos, BuildEntry& out) {
  const std::uint16_t size = dict_.BlockSize();
  out.Translation = Text(bytes_.data() + entry.TranslationPos - 1, entry.TranslationLength);
  bool cut = entry.TranslationLength > Text::kCapacity;
  bool dropped = false;
  if (format::HoldsTextExample(entry.ExtType)) {
    const std::uint32_t start = std::uint32_t{entry.ExtPos} + 1;
    out.Example = TextAt(bytes_.data(), size, start);
    const std::uint32_t after = start + static_cast<std::uint32_t>(out.Example.size()) + 1;  // past its zero
    cut = cut || out.Example.size() == Text::kCapacity;
    dropped = after > entry.NextPos(pos) - 1u || bytes_[after - 1] != format::kFieldListEnd;
  } else {
    dropped = entry.ExtType != 0 && entry.ExtType != format::kFieldListEnd;
  }
  if (cut) {
    Note(SalvageLoss::TranslationCut, pos, out.Word,
         Quoted(out.Word) + ": kept, with its translation or example cut to " + Number(Text::kCapacity) + " bytes");
  }
  if (dropped) {
    Note(SalvageLoss::FieldsDropped, pos, out.Word,
         Quoted(out.Word) + ": kept, without the extended fields other than its example");
  }
}

std::string EntryKey(const BuildEntry& e) { return e.Word.str() + '\0' + e.Translation.str() + '\0' + e.Example.str(); }

}  // namespace

Salvage SalvageEntries(const Dictionary& dictionary) {
  Salvage salvage;
  std::vector<ReadEntry> read;
  BlockReader reader(dictionary, salvage.Notes);
  BlockNumberSet seen;
  for (std::uint16_t i = 1; i <= dictionary.IndexCount(); ++i) {
    const std::uint16_t block = dictionary.IndexBlock(i);
    if (block >= format::kNoBlock) {
      salvage.Notes.push_back({SalvageLoss::BlockNumberTooHigh, i, block, 0, Text(),
                               "block number " + Number(block) + " is not supported; the block is not read"});
      continue;
    }
    if (seen.Contains(block)) {
      salvage.Notes.push_back({SalvageLoss::BlockRepeated, i, block, 0, Text(),
                               "the block was read already for an earlier index position; it is read once"});
      continue;
    }
    seen.Include(block);
    reader.Read(i, read);
  }
  std::multiset<std::string> inRange;
  for (const ReadEntry& e : read) {
    if (e.InRange) inRange.insert(EntryKey(e.Entry));
  }
  // The split of a block writes the new block and the index before it
  // empties the old block's upper part; cut short in between, both blocks
  // hold those entries, and the old block's lie outside its key range.
  for (ReadEntry& e : read) {
    if (!e.InRange && inRange.count(EntryKey(e.Entry)) != 0) {
      salvage.Notes.push_back({SalvageLoss::SplitCopy, e.IndexPos, e.Block, e.BytePos, e.Entry.Word,
                               Quoted(e.Entry.Word) +
                                   " is outside the key range the index gives this block, and the same entry "
                                   "stands in order elsewhere: a copy left by an interrupted split, dropped"});
      continue;
    }
    if (!e.InRange) ++salvage.OutOfOrderKept;
    salvage.Entries.push_back(std::move(e.Entry));
  }
  return salvage;
}

std::string DescribeNote(const SalvageNote& note) {
  std::string place = "block " + Number(note.Block) + " (index position " + Number(note.IndexPos) + ")";
  if (note.BytePos != 0) place += ", byte " + Number(note.BytePos);
  return place + ": " + note.Message;
}

}  // namespace quildo
