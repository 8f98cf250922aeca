#pragma once

// The names that tell the user which dictionary a line comes from, and the
// pane's and the translation results' texts with them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dictionary_set.h"
#include "app/preferences.h"
#include "search/result_list.h"
#include "search/translation_job.h"

namespace quildo::ui {

// A name per slot (1..8), CP932 as the texts they go into.
using SourceNames = std::array<std::string, app::kLexSlots + 1>;

// A file's name without its folder and its last extension.
std::string FileShortName(std::string_view path);
// The user's name of each open slot, else its file's short name, the parts
// of a divided dictionary ("words-2.dic" beside "words.dic") under the
// first part's name; none at all (every name empty) when the set holds a
// single dictionary, in one part or several, or the preferences turn the
// names off, so that the texts stay as the engine writes them.
SourceNames ShortNamesOf(const app::DictionarySet& set, const app::Preferences& preferences);
bool AnyName(const SourceNames& names);

// The pane's list: listText (the engine's list text of list, as far as it
// is shown) with " [name]" after each headword whose slot has a name.
// lineEnds[i - 1] is where entry i's line ends in text, as LineEnd is in
// listText.
void WriteSourcedList(const search::ResultList& list, std::string_view listText, const SourceNames& names,
                      std::string& text, std::vector<std::uint16_t>& lineEnds);
// The number of the first entry whose line ends at or after offset; 0 when
// none does.
std::uint8_t EntryAtLineEnd(const std::vector<std::uint16_t>& lineEnds, std::int32_t offset);
// An offset into the sourced list (lineEnds as WriteSourcedList gives them)
// as one into the engine's list text of list: the same line, as far into it
// as that line goes; past the last line by as much as it is past the
// sourced one.
std::int32_t ListTextOffset(const search::ResultList& list, const std::vector<std::uint16_t>& lineEnds,
                            std::int32_t offset);

// The translation text with "[name] " before each line of a named slot.
std::string SourcedTranslationText(std::string_view text, const std::vector<search::LineSource>& sources,
                                   const SourceNames& names);

// The hit whose line of text (the translation text, sourced with names or
// not) holds the byte offset: its slot, headword and translation; none past
// the last line.
std::optional<ResultEntry> HitAt(std::string_view text, const std::vector<search::LineSource>& sources,
                                 const SourceNames& names, std::size_t offset);

}  // namespace quildo::ui
