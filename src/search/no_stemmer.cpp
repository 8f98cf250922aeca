#include "search/english_stemmer.h"

namespace quildo::search {

bool StemmerBuiltIn() { return false; }

std::unique_ptr<EnglishStemmer> OpenStemmer(const std::string&) { return nullptr; }

}  // namespace quildo::search
