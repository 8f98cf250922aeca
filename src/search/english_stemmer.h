#pragma once

// The stems of an English word from a spelling dictionary's morphology.
// The program builds without the library, and then has no stems.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quildo::search {

class EnglishStemmer {
 public:
  virtual ~EnglishStemmer() = default;
  // The stems of word (UTF-8), word itself among them when it is one.
  virtual std::vector<std::string> StemsOf(std::string_view word) = 0;
};

// Whether this build can read a spelling dictionary at all.
bool StemmerBuiltIn();

// The stemmer of en_US.aff and en_US.dic in folder; nullptr when either
// cannot be read or the build has no stemmer.
std::unique_ptr<EnglishStemmer> OpenStemmer(const std::string& folder);

}  // namespace quildo::search
