#include <array>
#include <cstdio>

#include "dict/dictionary.h"
#include "dict/entry_layout.h"
#include "dict/format.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

std::string Quoted(const Text& text) { return "\"" + text.str() + "\""; }
std::string Number(std::size_t n) { return std::to_string(n); }

std::string Hex16(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

void DumpHeader(const Dictionary& dict, const Terminal& terminal) {
  terminal.PrintLine("version: " + Hex16(dict.Version()));
  terminal.PrintLine("block size: " + Number(dict.BlockSize()));
  terminal.PrintLine("index size: " + Number(dict.IndexSize()));
  terminal.PrintLine("stored index count: " + Number(dict.StoredIndexCount()));
  terminal.PrintLine("block count: " + Number(dict.BlockCount()));
  terminal.PrintLine("entry count: " + Number(dict.EntryCount()));
}

void DumpIndex(const Dictionary& dict, const Terminal& terminal) {
  terminal.PrintLine("index: " + Number(dict.IndexCount()) + " entries");
  for (std::uint16_t i = 1; i <= dict.IndexCount(); ++i) {
    const IndexSlot& slot = dict.IndexAt(i);
    terminal.PrintLine("  " + Number(i) + ": block " + Number(slot.Block) + ", first word " + Quoted(slot.FirstWord));
  }
}

std::string EntryLine(const std::uint8_t* block, const EntryLayout& entry, std::uint16_t pos, const Text& word) {
  // Positions in a block count from 1, hence the - 1: a TranslationPos of 20 starts at block[19].
  const Text translation(block + entry.TranslationPos - 1, entry.TranslationLength);
  return "  " + Number(pos) + ": prefix " + Number(entry.PrefixLength) + ", length " + Number(entry.EntryLength) +
         ", word " + Quoted(word) + ", translation " + Quoted(translation) + ", example " +
         (format::HoldsTextExample(entry.ExtType) ? "yes" : "no");
}

void DumpEntries(const std::uint8_t* block, std::uint16_t blockSize, const Terminal& terminal) {
  // Carries the headword from one entry to the next, since an entry stores only what follows the
  // prefix it shares with the one before: after "cat", prefix 2 and the rest "r" give "car".
  // Entries must therefore be walked in order from position 1.
  Text word;
  std::uint16_t pos = 1;
  for (;;) {
    const EntryLayout entry = ReadEntryLayout(block, blockSize, pos, true);
    // Tested before the other fields are used: a damaged entry has no reliable length, so the next
    // one could not be found from it.
    if (entry.Damaged) {
      terminal.PrintLine("  " + Number(pos) + ": damaged entry; the block's entries end here");
      return;
    }
    if (entry.AtEnd()) return;
    ExpandHeadword(block, entry, word, word);
    terminal.PrintLine(EntryLine(block, entry, pos, word));
    pos = entry.NextPos(pos);
  }
}

void DumpBlocks(const Dictionary& dict, const Terminal& terminal) {
  std::array<std::uint8_t, format::kMaxBlockSize> block{};
  for (std::uint16_t i = 1; i <= dict.IndexCount(); ++i) {
    const std::uint16_t number = dict.IndexAt(i).Block;
    terminal.PrintLine("block " + Number(number) + " (index position " + Number(i) + ")");
    if (dict.ReadBlock(number, block.data()))
      DumpEntries(block.data(), dict.BlockSize(), terminal);
    else
      terminal.PrintLine("  not whole in the file");
  }
}

}  // namespace

int RunDump(const Invocation& invocation, const Terminal& terminal) {
  Dictionary dict;
  if (!OpenDictionaryOperand(invocation.operands[0], terminal, dict)) return kExitFailure;
  DumpHeader(dict, terminal);
  DumpIndex(dict, terminal);
  DumpBlocks(dict, terminal);
  return kExitOk;
}

}  // namespace quildo::tool
