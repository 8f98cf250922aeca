#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "dict/dictionary.h"
#include "dict/entry_layout.h"
#include "dict/format.h"
#include "os/cp932.h"
#include "os/named_file.h"
#include "tools/import/text_escapes.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/count_text.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

// A line that began with it would be read back as a comment.
constexpr char kCommentMark = '#';
constexpr std::string_view kEscapedCommentMark = "\\x23";

struct ExportText {
  std::string Lines;
  std::size_t Entries = 0;
  std::size_t DamagedBlocks = 0;
};

// One field as the line holds it: escaped, and UTF-8 unless raw (a byte
// that is no CP932 character is kept as \xNN, which import reads back).
std::string Field(const Text& cp932, bool raw) {
  const std::string escaped = tsv::EscapeText(cp932.view());
  return raw ? escaped : os::Utf8FromCp932Escaped(escaped);
}

void AddLine(const Text& word, const Text& translation, const Text& example, bool raw, ExportText& text) {
  std::string headword = Field(word, raw);
  if (!headword.empty() && headword.front() == kCommentMark) headword.replace(0, 1, kEscapedCommentMark);
  text.Lines += headword;
  text.Lines += '\t';
  text.Lines += Field(translation, raw);
  if (!example.empty()) {
    text.Lines += '\t';
    text.Lines += Field(example, raw);
  }
  text.Lines += '\n';
  ++text.Entries;
}

// The block's entries in their order; false when the block is damaged
// (the entries before the damage are taken).
bool AddBlock(const std::uint8_t* block, std::uint16_t blockSize, bool raw, ExportText& text) {
  Text word;
  for (std::uint16_t pos = 1;;) {
    const EntryLayout entry = ReadEntryLayout(block, blockSize, pos, true);
    if (entry.Damaged) return false;
    if (entry.AtEnd()) return true;
    ExpandHeadword(block, entry, word, word);
    const Text translation(block + entry.TranslationPos - 1, entry.TranslationLength);
    const Text example = format::HoldsTextExample(entry.ExtType)
                             ? TextAt(block, blockSize, static_cast<std::uint32_t>(entry.ExtPos) + 1)
                             : Text();
    AddLine(word, translation, example, raw, text);
    pos = entry.NextPos(pos);
  }
}

ExportText ExportEntries(const Dictionary& dict, bool raw) {
  ExportText text;
  std::array<std::uint8_t, format::kMaxBlockSize> block{};
  for (std::uint16_t i = 1; i <= dict.IndexCount(); ++i) {
    const bool whole = dict.ReadBlock(dict.IndexAt(i).Block, block.data());
    if (!whole || !AddBlock(block.data(), dict.BlockSize(), raw, text)) ++text.DamagedBlocks;
  }
  return text;
}

bool WriteOut(const std::string& lines, const Invocation& invocation, const Terminal& terminal) {
  if (invocation.operands.size() < 2 || invocation.operands[1] == "-") {
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    return true;
  }
  const std::string& path = invocation.operands[1];
  if (const int error = os::ReplaceNamedFile(path, lines); error != 0) {
    terminal.Complain(path + ": cannot write: " + std::strerror(error));
    return false;
  }
  return true;
}

}  // namespace

// Every entry in index order as TSV that import reads back to the same
// entries in the same order.
int RunExport(const Invocation& invocation, const Terminal& terminal) {
  Dictionary dict;
  if (!OpenDictionaryOperand(invocation.operands[0], terminal, dict)) return kExitFailure;
  const ExportText text = ExportEntries(dict, invocation.raw);
  if (!WriteOut(text.Lines, invocation, terminal)) return kExitFailure;
  if (text.DamagedBlocks != 0) {
    terminal.Complain(invocation.operands[0] + ": " + Counted(text.DamagedBlocks, "block is", "blocks are") +
                      " damaged; the entries after the damage in them are not exported (check tells more)");
    return kExitNegative;
  }
  return kExitOk;
}

}  // namespace quildo::tool
