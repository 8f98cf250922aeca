#include "tools/quildo_tool/lookup_suggestions.h"

#include <cstdint>
#include <string>
#include <vector>

#include "os/cp932.h"
#include "search/base_forms.h"
#include "search/search_text.h"
#include "search/suggestions.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/json_results.h"

namespace quildo::tool {

namespace {

constexpr std::string_view kDidYouMean = "did you mean: ";
constexpr std::string_view kSuggestionSeparator = ", ";

// The suggestion's entry in its dictionary: the first with its headword,
// for the translation that lookup lists beside it. The word was read from
// that dictionary a moment ago, so not finding it means it was just taken
// out, and the entry is listed with no translation.
ResultEntry EntryOf(const search::Suggestion& suggestion, const app::DictionarySet& set) {
  ResultEntry entry;
  Dictionary& dict = set.Lexicons()[suggestion.Slot];
  BlockCursor reader;
  Dictionary::InitCursor(reader);
  if (!dict.Lookup(suggestion.Word, reader) || !dict.Next(reader, entry) || entry.Word != suggestion.Word) {
    entry = ResultEntry();
    entry.Word = suggestion.Word;
  }
  entry.Slot = suggestion.Slot;
  return entry;
}

}  // namespace

bool IsMiss(const search::ResultList& list, const Text& term) {
  // Every list begins with the empty term; an empty list says nothing of it.
  return !term.empty() && search::NothingBeginsWith(list, term);
}

void NoteSuggestions(const Text& term, const app::DictionarySet& set, const Terminal& terminal) {
  const std::vector<search::Suggestion> suggestions = search::Suggest(term, set.Lexicons(), search::kMaxSuggestions);
  if (suggestions.empty()) return;
  std::string line(kDidYouMean);
  for (std::size_t i = 0; i < suggestions.size(); ++i) {
    if (i > 0) line += kSuggestionSeparator;
    line += suggestions[i].Word.view();
  }
  terminal.Note(os::Utf8FromCp932Escaped(line));
}

int RunSuggestions(const Text& term, const app::DictionarySet& set, const Invocation& invocation,
                   const Terminal& terminal) {
  const std::vector<search::Suggestion> suggestions = search::Suggest(term, set.Lexicons(), search::kMaxSuggestions);
  search::ResultList list;
  std::vector<std::uint8_t> distances;
  for (const search::Suggestion& suggestion : suggestions) {
    list.Entries[++list.Count] = EntryOf(suggestion, set);
    distances.push_back(suggestion.Distance);
  }
  const std::string text = search::BuildListText(list, term);
  if (invocation.json) {
    PrintJson(SuggestionsJson(list, distances, term, set));
  } else {
    terminal.PrintWindowText(text);
  }
  return list.Count == 0 ? kExitNegative : kExitOk;
}

}  // namespace quildo::tool
