#pragma once

// Small dictd and StarDict dictionaries that the tests write themselves.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quildo::test {

// A headword and its definition (UTF-8).
using Definition = std::pair<std::string, std::string>;

// The base-64 digits of dictd's index.
std::string DictdNumber(std::uint64_t value);

// NAME.index and NAME.dict (or, compressed, NAME.dict.dz with chunks of
// chunkLength bytes) for the definitions, after a 00-database-info entry.
void WriteDictd(const std::string& base, const std::vector<Definition>& definitions, bool compressed,
                std::size_t chunkLength = 64);

// A dictzip file of text, chunks of chunkLength bytes.
std::string Dictzip(const std::string& text, std::size_t chunkLength);
// A plain gzip file of text.
std::string Gzip(const std::string& text);

struct StarDictEntry {
  std::string Word;
  std::string Data;  // the entry's data as the .dict holds it
};

struct StarDictOptions {
  std::string Version = "2.4.2";
  bool Offsets64 = false;
  std::string SameTypeSequence = "m";  // empty: none
  bool CompressIdx = false;
  bool CompressDict = false;
  std::vector<std::pair<std::string, std::uint32_t>> Synonyms;  // word, idx position
};

void WriteStarDict(const std::string& base, const std::vector<StarDictEntry>& entries, const StarDictOptions& options);

}  // namespace quildo::test
