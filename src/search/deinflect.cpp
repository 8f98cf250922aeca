#include "search/deinflect.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <utility>

#include "search/deinflect_rules.h"

namespace quildo::search {

namespace {

// How many endings are undone one after another at most: enough for
// 食べたくなかった (かった, くない, たい).
constexpr int kMaxSteps = 3;
// A bound on what one word yields, whatever the table holds.
constexpr std::size_t kMaxForms = 64;

// The rows of the five-row verbs, column by column.
struct Column {
  std::string_view A, I, E, O, U;
};
constexpr std::array kColumns{
    Column{"わ", "い", "え", "お", "う"}, Column{"か", "き", "け", "こ", "く"}, Column{"が", "ぎ", "げ", "ご", "ぐ"},
    Column{"さ", "し", "せ", "そ", "す"}, Column{"た", "ち", "て", "と", "つ"}, Column{"な", "に", "ね", "の", "ぬ"},
    Column{"ば", "び", "べ", "ぼ", "ぶ"}, Column{"ま", "み", "め", "も", "む"}, Column{"ら", "り", "れ", "ろ", "る"},
};

struct Rule {
  std::string Ending;
  std::string Base;
};

std::string Expand(std::string_view pattern, const Column& column) {
  const std::array<std::pair<std::string_view, std::string_view>, 5> rows{
      {{"{a}", column.A}, {"{i}", column.I}, {"{e}", column.E}, {"{o}", column.O}, {"{u}", column.U}}};
  std::string out(pattern);
  for (const auto& [mark, kana] : rows) {
    if (const std::size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), kana);
  }
  return out;
}

std::vector<Rule> ExpandedRules() {
  std::vector<Rule> rules;
  for (const DeinflectRule& rule : DeinflectRules()) {
    if (rule.Ending.find('{') == std::string_view::npos) {
      rules.push_back({std::string(rule.Ending), std::string(rule.Base)});
      continue;
    }
    for (const Column& column : kColumns) rules.push_back({Expand(rule.Ending, column), Expand(rule.Base, column)});
  }
  std::stable_sort(rules.begin(), rules.end(),
                   [](const Rule& a, const Rule& b) { return a.Ending.size() > b.Ending.size(); });
  return rules;
}

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = ExpandedRules();
  return rules;
}

bool Known(const std::vector<std::string>& forms, std::string_view word, const std::string& form) {
  return form == word || std::find(forms.begin(), forms.end(), form) != forms.end();
}

}  // namespace

std::vector<std::string> DeinflectionsOf(std::string_view word) {
  std::vector<std::string> forms;
  std::deque<std::pair<std::string, int>> pending{{std::string(word), 0}};
  while (!pending.empty() && forms.size() < kMaxForms) {
    auto [form, steps] = std::move(pending.front());
    pending.pop_front();
    if (steps == kMaxSteps) continue;
    for (const Rule& rule : Rules()) {
      if (!form.ends_with(rule.Ending)) continue;
      std::string base = form.substr(0, form.size() - rule.Ending.size()) + rule.Base;
      if (base.empty() || Known(forms, word, base)) continue;
      forms.push_back(base);
      pending.emplace_back(std::move(base), steps + 1);
      if (forms.size() == kMaxForms) break;
    }
  }
  return forms;
}

}  // namespace quildo::search
