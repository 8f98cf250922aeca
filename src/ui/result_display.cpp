#include "ui/result_display.h"

#include "dict/lock_hold.h"
#include "search/fold.h"
#include "search/merged_lookup.h"
#include "ui/ui_resources.h"

namespace quildo::ui {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::uint8_t EntryAtCursor(const search::ResultList& list, std::int16_t offset) {
  std::uint8_t found = 0;
  // Walking down lets the lowest match win. With line ends 10, 25 and 40, offset 12 matches
  // entries 3 and 2 and gives 2.
  for (std::uint8_t i = list.Count; i >= 1; --i) {
    if (offset <= static_cast<std::int32_t>(list.Entries[i].LineEnd)) found = i;
  }
  return found;
}

// A line's first byte is the offset of the line end before it.
std::uint8_t EntryOnLine(const search::ResultList& list, std::int16_t offset) {
  return EntryAtCursor(list, static_cast<std::int16_t>(offset + 1));
}

void HeadwordRuns(const search::ResultList& list, const std::vector<std::uint16_t>& lineEnds, std::size_t start,
                  std::vector<pm::TextRun>& runs) {
  runs.clear();
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < lineEnds.size() && i < list.Count; ++i) {
    const std::size_t wordEnd = lineStart + 1 + list.Entries[i + 1].Word.size();
    if (wordEnd <= lineEnds[i]) {
      runs.push_back(
          {static_cast<std::uint32_t>(start + lineStart + 1), static_cast<std::uint32_t>(wordEnd - lineStart - 1)});
    }
    lineStart = std::max<std::size_t>(lineStart, lineEnds[i]);
  }
}

bool AnswersTheTerm(const search::LookupAnswer& answer) {
  if (answer.Term.empty()) return true;
  if (answer.FirstWord.empty()) return false;
  if (answer.Folded) return search::FoldedStartsWith(answer.FirstWord.view(), search::FoldToString(answer.Term.view()));
  return answer.FirstWord.view().starts_with(answer.Term.view());
}

namespace {

std::string DetailsTextOf(const ResultEntry& entry) {
  std::string text;
  using resources::TextId;
  for (const auto& [heading, field] :
       {std::pair{TextId::WordHeading, &entry.Word}, std::pair{TextId::MeaningHeading, &entry.Translation},
        std::pair{TextId::ExampleHeading, &entry.Example}}) {
    if (!text.empty()) text += kLineEnd;
    text += resources::GetText(heading);
    text += kLineEnd;
    text += field->view();
  }
  return text;
}

}  // namespace

std::string BuildDetailsText(const search::LexSlots& slots, const search::PublishedLookup& published,
                             ResultEntry entry) {
  entry.Example.Clear();
  if (search::RefindEntry(slots, published, entry) && entry.ExtType != 0) search::FetchExampleOf(slots, entry);
  return DetailsTextOf(entry);
}

std::string BuildHitDetailsText(const search::LexSlots& slots, ResultEntry entry) {
  entry.Example.Clear();
  entry.ExtType = 0;
  bool found = false;
  if (entry.Slot >= 1 && entry.Slot <= slots.Count) {
    Dictionary& dict = slots[entry.Slot];
    const LockHold hold(dict.Lock(), dict.LockWait());
    found = hold && search::FindEntryAgain(dict, entry);
  }
  if (found && entry.ExtType != 0) search::FetchExampleOf(slots, entry);
  return DetailsTextOf(entry);
}

}  // namespace quildo::ui
