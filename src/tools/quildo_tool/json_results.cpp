#include "tools/quildo_tool/json_results.h"

namespace quildo::tool {

namespace {

JsonDocument EntryObject(std::string_view word, std::string_view translation) {
  JsonDocument object = JsonDocument::object();
  PutCp932Text(object, "headword", word);
  PutCp932Text(object, "translation", translation);
  return object;
}

void PutDictionary(JsonDocument& object, std::uint8_t slot, const app::DictionarySet& set) {
  PutFileName(object, "dictionary", set.Slot(slot).Name().view());
  // The JSON library stores a std::uint8_t as a number, not as a character.
  object["slot"] = slot;
}

}  // namespace

JsonDocument LookupJson(const search::ResultList& list, const Text& term, const app::DictionarySet& set,
                        const Text* via) {
  JsonDocument array = JsonDocument::array();
  std::uint16_t lineEnd = 0;
  for (std::uint8_t i = 1; i <= list.Count; ++i) {
    const ResultEntry& entry = list.Entries[i];
    // An entry whose line did not fit the text ends where the one before it did.
    if (entry.LineEnd == lineEnd) break;
    lineEnd = entry.LineEnd;
    JsonDocument object = EntryObject(entry.Word.view(), entry.Translation.view());
    object["exact"] = entry.Word == term;
    PutDictionary(object, entry.Slot, set);
    if (via != nullptr) PutCp932Text(object, "via", via->view());
    array.push_back(std::move(object));
  }
  return array;
}

JsonDocument MatchJson(const ResultEntry& entry, const Text& pattern, const app::DictionarySet& set) {
  JsonDocument object = EntryObject(entry.Word.view(), entry.Translation.view());
  object["exact"] = entry.Word == pattern;
  PutDictionary(object, entry.Slot, set);
  return object;
}

JsonDocument SuggestionsJson(const search::ResultList& list, std::span<const std::uint8_t> distances, const Text& term,
                             const app::DictionarySet& set) {
  JsonDocument array = LookupJson(list, term, set);
  for (std::size_t i = 0; i < array.size() && i < distances.size(); ++i) array[i]["distance"] = distances[i];
  return array;
}

JsonDocument DetailsJson(const ResultEntry& entry, const Text& term, const app::DictionarySet& set) {
  JsonDocument object = EntryObject(entry.Word.view(), entry.Translation.view());
  PutCp932Text(object, "example", entry.Example.view());
  object["exact"] = entry.Word == term;
  PutDictionary(object, entry.Slot, set);
  return object;
}

JsonDocument HitJson(std::string_view word, std::string_view translation, std::uint8_t slot,
                     const app::DictionarySet& set) {
  JsonDocument object = EntryObject(word, translation);
  PutDictionary(object, slot, set);
  return object;
}

}  // namespace quildo::tool
