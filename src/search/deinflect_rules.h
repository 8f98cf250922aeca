#pragma once

#include <span>
#include <string_view>

namespace quildo::search {

// An ending and what it is put back to. In a rule of the five-row verbs
// (godan) {a}, {i}, {e}, {o} and {u} stand for the kana of that row in
// each of the nine columns (か, き, け, こ, く; が ...; わ, い, え, お, う), so
// that {i}ます→{u} undoes 書きます, 泳ぎます and 買います alike.
struct DeinflectRule {
  std::string_view Ending;
  std::string_view Base;
};

std::span<const DeinflectRule> DeinflectRules();

}  // namespace quildo::search
