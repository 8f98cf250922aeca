#pragma once

// What the result pane shows of a published look-up: the entry under its
// cursor and that entry's details. Plain logic, without the window.

#include <cstdint>
#include <string>
#include <vector>

#include "dict/records.h"
#include "pm/types.h"
#include "search/lex_slots.h"
#include "search/lookup_job.h"
#include "search/result_list.h"
#include "search/search_workers.h"

namespace quildo::ui {

// The number of the lowest entry whose LineEnd is at or after offset (an
// offset at the first byte of a line still gives the entry before it);
// 0 when none is, so the details command does nothing.
std::uint8_t EntryAtCursor(const search::ResultList& list, std::int16_t offset);

// The entry of the line that offset stands on, its first byte included;
// 0 past the last line.
std::uint8_t EntryOnLine(const search::ResultList& list, std::int16_t offset);

// Where the headword of each line stands in the pane's list (lineEnds as
// WriteSourcedList gives them), behind the line's mark, moved on by start,
// the list's offset in the pane: one run for each line the list holds.
void HeadwordRuns(const search::ResultList& list, const std::vector<std::uint16_t>& lineEnds, std::size_t start,
                  std::vector<pm::TextRun>& runs);

// Whether the look-up found a word that begins with its term: its first
// headword does, folded when the look-up folded, byte for byte when not.
// An empty term is answered by any list.
bool AnswersTheTerm(const search::LookupAnswer& answer);

// "[単語]" CR LF word CR LF "[意味]" CR LF translation CR LF "[例]" CR LF
// example; the example is fetched from the entry's own dictionary first.
std::string BuildDetailsText(const search::LexSlots& slots, const search::PublishedLookup& published,
                             ResultEntry entry);

// The same for a hit of the translation search, which knows its slot, its
// headword and translation but not its place: the entry is found again
// by them for its example.
std::string BuildHitDetailsText(const search::LexSlots& slots, ResultEntry entry);

}  // namespace quildo::ui
