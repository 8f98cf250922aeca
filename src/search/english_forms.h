#pragma once

// The base forms of inflected English words: the irregular ones from
// WordNet's exception lists (went, mice, better), the regular ones from
// the spelling dictionary's stems (running, studies).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "search/english_stemmer.h"

namespace quildo::search {

// Where the data files are looked for.
struct EnglishDataFolders {
  std::string Hunspell;  // en_US.aff and en_US.dic
  std::string WordNet;   // verb.exc, noun.exc, adj.exc
};

// The Debian folders, or those that QUILDO_HUNSPELL_DIR and
// QUILDO_WORDNET_DIR name.
EnglishDataFolders EnglishDataFoldersFromEnvironment();

class EnglishForms {
 public:
  // Reads what of the data can be read; a missing file leaves its part out.
  explicit EnglishForms(const EnglishDataFolders& folders);

  // The base forms of word (UTF-8, lower case), irregular ones first,
  // without word itself; empty for a base form and for a non-word.
  std::vector<std::string> BaseFormsOf(std::string_view word) const;

  bool HasStems() const { return stemmer_ != nullptr; }
  bool HasExceptions() const { return !exceptions_.empty(); }

 private:
  void ReadExceptions(const std::string& path);

  std::unordered_map<std::string, std::vector<std::string>> exceptions_;
  std::unique_ptr<EnglishStemmer> stemmer_;
};

// The forms of the folders in the environment, read on first use and kept.
const EnglishForms& SharedEnglishForms();

}  // namespace quildo::search
