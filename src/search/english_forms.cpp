#include "search/english_forms.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "os/environment.h"

namespace quildo::search {

namespace {

constexpr const char* kHunspellFolderVariable = "QUILDO_HUNSPELL_DIR";
constexpr const char* kWordNetFolderVariable = "QUILDO_WORDNET_DIR";
constexpr std::string_view kDebianHunspellFolder = "/usr/share/hunspell";
constexpr std::string_view kDebianWordNetFolder = "/usr/share/wordnet";
constexpr std::array<std::string_view, 3> kExceptionFiles{"verb.exc", "noun.exc", "adj.exc"};

std::string FolderOf(const char* variable, std::string_view fallback) {
  std::string folder = os::EnvironmentValue(variable);
  return folder.empty() ? std::string(fallback) : folder;
}

void AddOnce(std::vector<std::string>& forms, std::string form) {
  if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
}

}  // namespace

EnglishDataFolders EnglishDataFoldersFromEnvironment() {
  return {FolderOf(kHunspellFolderVariable, kDebianHunspellFolder),
          FolderOf(kWordNetFolderVariable, kDebianWordNetFolder)};
}

EnglishForms::EnglishForms(const EnglishDataFolders& folders) : stemmer_(OpenStemmer(folders.Hunspell)) {
  for (const std::string_view file : kExceptionFiles) ReadExceptions(folders.WordNet + "/" + std::string(file));
}

// A line is an inflected form and its base forms, separated by blanks;
// WordNet writes the blanks inside a phrase as underscores, which no typed
// word has, so such lines never match and are kept as they are.
void EnglishForms::ReadExceptions(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string inflected;
    std::string base;
    if (!(words >> inflected)) continue;
    while (words >> base) AddOnce(exceptions_[inflected], base);
  }
}

std::vector<std::string> EnglishForms::BaseFormsOf(std::string_view word) const {
  std::vector<std::string> forms;
  if (const auto found = exceptions_.find(std::string(word)); found != exceptions_.end()) {
    for (const std::string& base : found->second) AddOnce(forms, base);
  }
  if (stemmer_ != nullptr) {
    for (std::string& stem : stemmer_->StemsOf(word)) AddOnce(forms, std::move(stem));
  }
  std::erase(forms, std::string(word));
  return forms;
}

const EnglishForms& SharedEnglishForms() {
  static const EnglishForms forms(EnglishDataFoldersFromEnvironment());
  return forms;
}

}  // namespace quildo::search
