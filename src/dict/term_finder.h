#pragma once

#include <cstddef>
#include <cstdint>

#include "dict/records.h"
#include "dict/text.h"

namespace quildo {

// Finds a term in long runs of bytes, by the widest path the processor has
// (dict/byte_ops_find.h), so that a scan over megabytes of blocks runs at
// memory speed; only where the bytes occur are the bytes before them
// looked at, to tell a hit from a match across characters.
class TermFinder {
 public:
  explicit TermFinder(const Text& term, TermMatch match = TermMatch::Anywhere);

  // The first place in [data, data + length) where the term's bytes stand,
  // or nullptr (always for an empty term): a candidate, whatever the
  // characters around it.
  const std::uint8_t* Find(const std::uint8_t* data, std::size_t length) const;

  // The first hit in the CP932 text [text, text + length) at or after from
  // (text itself, or a candidate that Find gave inside it): a place where
  // the term starts on a character and the match allows it; or nullptr.
  const std::uint8_t* FindInText(const std::uint8_t* text, std::size_t length, const std::uint8_t* from) const;

  std::size_t size() const { return term_.size(); }

 private:
  // Whether the characters beside a match at at, in [text, end), allow it.
  bool EdgesAllow(const std::uint8_t* text, const std::uint8_t* at, const std::uint8_t* end) const;

  Text term_;
  bool checkStart_ = false;  // whole words only, the term's first character one byte
  bool checkEnd_ = false;    // whole words only, the term's last character one byte
};

}  // namespace quildo
