#pragma once

// Builds dictionary files byte by byte for tests, independent of the
// library's own writer, so that tests pin the format itself.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quildo::test {

// One entry in the writer's encoding: length word, prefix length, suffix,
// 0x00, attribute 0x80 (0x90 with an example), translation, and with an
// example 0x00 0x01 example 0x00 0x80.
std::string EncodeEntry(std::uint8_t prefix, std::string_view suffix, std::string_view translation,
                        std::string_view example = {});
// An entry with a given attribute and body; the length word is computed.
std::string RawEntry(std::uint8_t prefix, std::string_view suffix, std::uint8_t attribute, std::string_view body);

struct WordEntry {
  std::string word;
  std::string translation;
  std::string example;
};
// Entries of one block with full prefix compression, then the end mark.
std::string PackEntries(const std::vector<WordEntry>& entries);

// Writes to path a copy of the dictionary at source whose block at index
// position 2 begins with an entry length of 0xFFFF (its index stays sound);
// returns that block's number.
std::uint16_t WriteBlockDamagedCopy(const std::string& source, const std::string& path);

class DictImage {
 public:
  // storedBlockSize is the value as the header stores it (units of 16 bytes
  // for major version 3).
  DictImage(std::uint16_t version, std::uint16_t storedBlockSize, std::uint16_t indexSize);

  std::uint16_t blockSize() const;  // in bytes
  std::uint16_t indexSize() const { return indexSize_; }

  // Appends an index entry; the header's index count follows unless set.
  void AddIndexEntry(std::uint16_t block, std::string_view firstWord);
  // Replaces the index area's bytes (padded with zeros to the area's size).
  void SetIndexArea(std::string bytes);
  // A block's contents, padded with zeros to the block size.
  void SetBlock(std::uint16_t block, std::string bytes);
  // Writes a 16-bit word into the header at offset.
  void SetHeaderWord(std::size_t offset, std::uint16_t value);
  // Fixes the stored index count instead of counting the entries.
  void SetIndexCount(std::uint16_t count);
  void SetEntryCount(std::uint16_t count);

  // Header, index area, then every block up to the highest one set.
  std::string Bytes() const;
  // Bytes() written to path.
  void WriteTo(const std::string& path) const;

 private:
  std::uint16_t version_;
  std::uint16_t storedBlockSize_;
  std::uint16_t indexSize_;
  std::string header_;
  std::string index_;
  int indexEntries_ = 0;
  int storedIndexCount_ = -1;
  std::map<std::uint16_t, std::string> blocks_;
};

}  // namespace quildo::test
