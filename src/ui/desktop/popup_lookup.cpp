#include "ui/desktop/popup_lookup.h"

#include "search/search_text.h"

namespace quildo::ui {

namespace {

// The first kPopupLines lines of text, without the last line's end.
std::string FirstLines(const std::string& text) {
  std::size_t end = 0;
  for (std::size_t line = 0; line < kPopupLines && end < text.size(); ++line) {
    const std::size_t next = text.find("\r\n", end);
    end = next == std::string::npos ? text.size() : next + 2;
  }
  std::string lines = text.substr(0, end);
  while (!lines.empty() && (lines.back() == '\n' || lines.back() == '\r')) lines.pop_back();
  return lines;
}

}  // namespace

PopupLookup::PopupLookup(const search::LexSlots& slots, bool fold) : job_(slots) { job_.SetFolding(fold); }

std::string PopupLookup::Lines(const Text& term, std::uint8_t dispItems) {
  // A cold look-up each time: the popup shows the list for its term, never
  // an older one as the main window may, and no resume point of its last
  // look-up outlives an edit that the main window made since.
  job_.Reset();
  const search::LookupOutcome outcome = job_.Run(term, dispItems);
  if (outcome.Run == search::LookupRun::Abandoned) return {};
  if (outcome.Posted) return FirstLines(outcome.Posted->ListText);
  search::ResultList list = job_.State().List;
  return FirstLines(search::BuildListText(list, term));
}

}  // namespace quildo::ui
