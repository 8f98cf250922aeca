#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dict/check.h"
#include "dict/dictionary.h"
#include "dict/editable_dictionary.h"
#include "dict/entry_reader.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"

namespace quildo::test {

// A dictionary file written from an image and opened for editing; each edit
// is followed by the header and index write-back, as the edit commands do.
class EditFixture {
 public:
  explicit EditFixture(const DictImage& image) : EditFixture(image.Bytes(), image.indexSize(), image.blockSize()) {}
  EditFixture(const std::string& bytes, std::uint16_t indexSize, std::uint16_t blockSize)
      : indexSize_(indexSize), blockSize_(blockSize) {
    WriteBytes(path(), bytes);
    dict.Init(Text(path()));
  }

  std::string path() const { return dir_.File("edit.dic"); }

  EditResult Add(const std::string& word, const std::string& translation, const std::string& example = "") {
    return WrittenBack(dict.AddEntry(Text(word), Text(translation), Text(example)));
  }
  EditResult Delete(const std::string& word) { return WrittenBack(dict.DeleteEntry(Text(word))); }
  EditResult Modify(const std::string& word, const std::string& translation, const std::string& example = "") {
    return WrittenBack(dict.ModifyEntry(Text(word), Text(translation), Text(example)));
  }

  std::string FileBytes() const { return ReadBytes(path()); }
  // The bytes of block n as they stand in the file (short past its end).
  std::string Block(std::uint16_t n) const {
    return FileBytes().substr(256u + indexSize_ + std::size_t{n} * blockSize_, blockSize_);
  }
  std::string IndexArea() const { return FileBytes().substr(256, indexSize_); }

  // Every headword of the file in look-up order, read by a fresh reader.
  std::vector<std::string> Words() const {
    Dictionary reader;
    reader.Init(Text(path()));
    EntryReader entries(reader, Text());
    std::vector<std::string> words;
    ResultEntry e;
    while (entries.Next(e)) {
      words.push_back(e.Word.str() + "=" + e.Translation.str());
    }
    return words;
  }

  CheckReport Check() const {
    Dictionary reader;
    reader.Init(Text(path()));
    return CheckDictionary(reader);
  }

  EditableDictionary dict;

 private:
  EditResult WrittenBack(const EditResult& result) {
    if (result.Outcome != EditOutcome::WriteFailed && result.Outcome != EditOutcome::NotEditable) {
      EXPECT_TRUE(dict.WriteHeader().Changed());
      EXPECT_TRUE(dict.WriteIndex().Changed());
    }
    return result;
  }

  TempDir dir_;
  std::uint16_t indexSize_;
  std::uint16_t blockSize_;
};

// A padded block: the entries, the end mark, zeros.
inline std::string Padded(const std::string& entries, std::size_t blockSize) {
  std::string block = entries;
  block.resize(blockSize, '\0');
  return block;
}

inline std::string EndMark() { return std::string(2, '\0'); }

}  // namespace quildo::test
