#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dict/dictionary.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"

namespace quildo::test {

// Writes an image to a temporary file and opens it as a Dictionary.
class OpenedImage {
 public:
  explicit OpenedImage(const DictImage& image) : OpenedImage(image.Bytes()) {}
  explicit OpenedImage(const std::string& bytes) {
    WriteBytes(path(), bytes);
    dict.Init(Text(path()));
  }
  std::string path() const { return dir_.File("test.dic"); }

  Dictionary dict;

 private:
  TempDir dir_;
};

// Lookup with the given reader, then up to count Next calls.
inline std::vector<std::string> ListFrom(Dictionary& dict, const std::string& key, std::size_t count,
                                         BlockCursor& reader) {
  std::vector<std::string> words;
  if (!dict.Lookup(Text(key), reader)) return words;
  ResultEntry e;
  while (words.size() < count && dict.Next(reader, e)) words.push_back(e.Word.str());
  return words;
}

inline std::vector<std::string> ListFrom(Dictionary& dict, const std::string& key, std::size_t count) {
  auto reader = std::make_unique<BlockCursor>();
  return ListFrom(dict, key, count, *reader);
}

using Words = std::vector<std::string>;

}  // namespace quildo::test
