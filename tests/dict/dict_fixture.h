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

// Lookup with the given saved cursor, then up to count Next calls.
inline std::vector<std::string> ListFrom(Dictionary& dict, const std::string& key, std::size_t count,
                                         EntryCursor& saved) {
  dict.Lookup(Text(key), saved);
  std::vector<std::string> words;
  ResultEntry e;
  bool found = true;
  while (words.size() < count) {
    dict.Next(e, found);
    if (!found) break;
    words.push_back(e.Word.str());
  }
  return words;
}

inline std::vector<std::string> ListFrom(Dictionary& dict, const std::string& key, std::size_t count) {
  EntryCursor saved;
  Dictionary::InitCursor(saved);
  return ListFrom(dict, key, count, saved);
}

using Words = std::vector<std::string>;

}  // namespace quildo::test
