#pragma once

// The distinct headwords of one database, all its files together, in the
// folded order (search/fold.h), as they were when the files were last read:
// what MATCH walks and what DEFINE finds a word's headwords in. It is read
// again, whole, when one of the files changes, and shared by every
// connection until then.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dict/dictionary.h"

namespace quildo::serve {

struct Headword {
  std::string Folded;  // CP932, folded
  std::string Cp932;   // as the file holds it
  std::string Utf8;    // as a client is given it
};

class HeadwordTable {
 public:
  // Reads every entry of parts; a part whose lock is not had within wait
  // adds nothing (and its generation is noted as unknown, so that the next
  // look-up reads it again).
  static std::shared_ptr<const HeadwordTable> Read(std::span<Dictionary* const> parts, std::chrono::milliseconds wait);

  std::span<const Headword> All() const { return headwords_; }
  // The headwords whose folded form is folded, or begins with it.
  std::span<const Headword> FoldedEqual(std::string_view folded) const;
  std::span<const Headword> FoldedPrefix(std::string_view folded) const;

  std::size_t EntryCount() const { return entries_; }
  // Each part's Generation when it was read.
  const std::vector<std::uint32_t>& Generations() const { return generations_; }

 private:
  std::vector<Headword> headwords_;
  std::size_t entries_ = 0;
  std::vector<std::uint32_t> generations_;
};

// A generation no dictionary has had yet: a part that could not be read.
inline constexpr std::uint32_t kUnreadGeneration = 0xFFFFFFFF;

// UTF-8 from CP932 through one converter per thread; a byte that is no
// CP932 character is kept as \xNN.
std::string Utf8Of(std::string_view cp932);

}  // namespace quildo::serve
