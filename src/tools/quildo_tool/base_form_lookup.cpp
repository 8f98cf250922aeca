#include "tools/quildo_tool/base_form_lookup.h"

#include <memory>
#include <optional>
#include <string>

#include "os/cp932.h"
#include "search/base_forms.h"
#include "tools/quildo_tool/lone_lookup.h"

namespace quildo::tool {

namespace {

constexpr std::string_view kBaseFormArrow = " → ";

void NoteBaseForm(const Text& term, const Text& base, const Terminal& terminal) {
  std::string line = os::Utf8FromCp932Escaped(term.view());
  line += kBaseFormArrow;
  line += os::Utf8FromCp932Escaped(base.view());
  terminal.Note(line);
}

}  // namespace

bool LookUpOrBaseForm(const Text& term, const search::LexSlots& slots, std::uint8_t dispItems, bool fold,
                      const Terminal& terminal, search::LookupState& state, Text& listed) {
  listed = term;
  if (!LookUpAlone(term, slots, dispItems, fold, terminal, state)) return false;
  if (!search::NothingBeginsWith(state.List, term)) return true;
  const std::optional<search::BaseFormHit> base = search::FindBaseForm(term, slots);
  if (!base) return true;
  // The base form's list, or, should its look-up fail, the term's list
  // that it replaced: neither is lost.
  const auto baseState = std::make_unique<search::LookupState>();
  if (!LookUpAlone(base->Form, slots, dispItems, fold, terminal, *baseState)) return true;
  NoteBaseForm(term, base->Form, terminal);
  listed = base->Form;
  search::CopyList(baseState->List, state.List);
  return true;
}

}  // namespace quildo::tool
