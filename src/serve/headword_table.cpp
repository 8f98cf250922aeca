#include "serve/headword_table.h"

#include <algorithm>

#include "os/cp932.h"
#include "search/fold.h"

namespace quildo::serve {
namespace {

bool FoldedBefore(const Headword& a, const Headword& b) {
  if (a.Folded != b.Folded) return a.Folded < b.Folded;
  return a.Cp932 < b.Cp932;
}

// Every headword of dict into words, counting the entries; false when the
// lock was not had.
bool ReadPart(Dictionary& dict, std::chrono::milliseconds wait, std::vector<Headword>& words, std::size_t& entries,
              std::uint32_t& generation) {
  if (!dict.Lock().try_lock_for(wait)) return false;
  dict.FollowFile();
  generation = dict.Generation();
  // A reader of its own: the table is read once in a while, and a thread's
  // look-up reader keeps its place.
  auto reader = std::make_unique<BlockCursor>();
  Dictionary::InitCursor(*reader);
  ResultEntry entry;
  bool read = dict.Lookup(Text(), *reader);
  Text previous;
  bool first = true;
  while (read && dict.Next(*reader, entry)) {
    ++entries;
    if (!first && entry.Word == previous) continue;
    first = false;
    previous = entry.Word;
    words.push_back({search::FoldToString(entry.Word.view()), entry.Word.str(), Utf8Of(entry.Word.view())});
  }
  read = read && !reader->TimedOut;
  dict.Lock().unlock();
  return read;
}

}  // namespace

std::string Utf8Of(std::string_view cp932) {
  thread_local os::Cp932Decoder decoder;
  if (std::optional<std::string> utf8 = decoder.Convert(cp932)) return std::move(*utf8);
  return os::Utf8FromCp932Escaped(cp932);
}

std::shared_ptr<const HeadwordTable> HeadwordTable::Read(std::span<Dictionary* const> parts,
                                                         std::chrono::milliseconds wait) {
  auto table = std::make_shared<HeadwordTable>();
  for (Dictionary* part : parts) {
    std::uint32_t generation = kUnreadGeneration;
    if (!ReadPart(*part, wait, table->headwords_, table->entries_, generation)) generation = kUnreadGeneration;
    table->generations_.push_back(generation);
  }
  std::sort(table->headwords_.begin(), table->headwords_.end(), FoldedBefore);
  // The same headword in two parts is one headword.
  const auto same = [](const Headword& a, const Headword& b) { return a.Cp932 == b.Cp932; };
  table->headwords_.erase(std::unique(table->headwords_.begin(), table->headwords_.end(), same),
                          table->headwords_.end());
  return table;
}

std::span<const Headword> HeadwordTable::FoldedEqual(std::string_view folded) const {
  const auto [from, to] =
      std::equal_range(headwords_.begin(), headwords_.end(), folded, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Headword>) {
          return std::string_view(a.Folded) < b;
        } else {
          return a < std::string_view(b.Folded);
        }
      });
  return {from, to};
}

std::span<const Headword> HeadwordTable::FoldedPrefix(std::string_view folded) const {
  const auto from =
      std::lower_bound(headwords_.begin(), headwords_.end(), folded,
                       [](const Headword& h, std::string_view f) { return std::string_view(h.Folded) < f; });
  auto to = from;
  while (to != headwords_.end() && std::string_view(to->Folded).starts_with(folded)) ++to;
  return {from, to};
}

}  // namespace quildo::serve
