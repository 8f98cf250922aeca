#include <hunspell.hxx>

#include <fstream>
#include <mutex>

#include "search/english_stemmer.h"

namespace quildo::search {

namespace {

constexpr std::string_view kAffixFile = "en_US.aff";
constexpr std::string_view kWordFile = "en_US.dic";

class HunspellStemmer final : public EnglishStemmer {
 public:
  HunspellStemmer(const std::string& affix, const std::string& words) : hunspell_(affix.c_str(), words.c_str()) {}

  std::vector<std::string> StemsOf(std::string_view word) override {
    // One Hunspell object keeps state of its own between calls.
    const std::lock_guard lock(mutex_);
    return hunspell_.stem(std::string(word));
  }

 private:
  std::mutex mutex_;
  Hunspell hunspell_;
};

}  // namespace

bool StemmerBuiltIn() { return true; }

std::unique_ptr<EnglishStemmer> OpenStemmer(const std::string& folder) {
  const std::string affix = folder + "/" + std::string(kAffixFile);
  const std::string words = folder + "/" + std::string(kWordFile);
  // Hunspell reports a file it cannot open on standard error and goes on
  // without words: a missing dictionary is no stemmer, and says nothing.
  if (!std::ifstream(affix) || !std::ifstream(words)) return nullptr;
  return std::make_unique<HunspellStemmer>(affix, words);
}

}  // namespace quildo::search
