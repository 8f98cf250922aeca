#include "app/dictionary_set.h"

#include <algorithm>

#include "app/config_path.h"

namespace quildo::app {

namespace {

constexpr char kEditableMark = '!';

}  // namespace

void DictionarySet::Open(const Settings& settings) {
  Close();
  // Bounds the count to the table: 12 names open eight slots, a negative count none.
  const auto count = static_cast<std::uint8_t>(std::clamp<std::int32_t>(settings.LexCount, 0, kLexSlots));
  if (count == 0) return;
  // The main dictionary's name is taken whole, a leading "!" included.
  main_.Init(settings.LexFile(1));
  slots_.Slot[1] = &main_;
  for (std::uint8_t i = 2; i <= count; ++i) {
    const Text& name = settings.LexFile(i);
    if (!name.empty() && name[0] == static_cast<std::uint8_t>(kEditableMark)) {
      auto editable = std::make_unique<EditableDictionary>();
      editable->Init(Text(name.data() + 1, name.size() - 1));
      editable_ = editable.get();  // the last marked name wins
      editableSlot_ = i;
      others_[i] = std::move(editable);
    } else {
      auto dict = std::make_unique<Dictionary>();
      dict->Init(name);
      others_[i] = std::move(dict);
    }
    slots_.Slot[i] = others_[i].get();
  }
  slots_.Count = count;
}

void DictionarySet::BuildFoldedIndexes(FoldedBuild how) {
  folded_.SetCacheFolder(FoldedCacheFolder());
  slots_.Folded = &folded_;
  if (how == FoldedBuild::Now)
    folded_.BuildNow(slots_);
  else
    folded_.StartBuilding(slots_);
}

void DictionarySet::Close() {
  folded_.Stop();
  if (slots_.Count == 0) return;
  for (std::uint8_t i = 2; i <= slots_.Count; ++i) {
    others_[i]->Done();
    others_[i].reset();
  }
  main_.Done();
  slots_ = {};
  editable_ = nullptr;
  editableSlot_ = 0;
}

std::vector<UnusableSlot> DictionarySet::Unusable() const {
  std::vector<UnusableSlot> unusable;
  for (std::uint8_t i = 1; i <= slots_.Count; ++i) {
    const Dictionary& dict = slots_[i];
    if (!dict.Status().Ok()) unusable.push_back({i, dict.Name(), dict.Status()});
  }
  return unusable;
}

std::vector<DamagedSlot> DictionarySet::Damaged() const {
  std::vector<DamagedSlot> damaged;
  for (std::uint8_t i = 1; i <= slots_.Count; ++i) {
    const Dictionary& dict = slots_[i];
    if (!dict.Status().Ok()) continue;
    if (std::optional<CheckViolation> damage = CheckIndex(dict)) damaged.push_back({i, dict.Name(), *damage});
  }
  return damaged;
}

std::vector<Text> DictionarySet::InterruptedEdits() const {
  std::vector<Text> names;
  for (std::uint8_t i = 1; i <= slots_.Count; ++i) {
    Dictionary& dict = slots_[i];
    // TakeRollBackNote is called ahead of the test below, so it runs even when InterruptedEdit()
    // is true, and a file with both signs is still named once.
    const bool rolledBack = &dict == editable_ && editable_->TakeRollBackNote();
    if (dict.InterruptedEdit() || rolledBack) names.push_back(dict.Name());
  }
  return names;
}

std::vector<UnappliedJournalSlot> DictionarySet::UnappliedJournals() const {
  std::vector<UnappliedJournalSlot> found;
  for (std::uint8_t i = 1; i <= slots_.Count; ++i) {
    const Dictionary& dict = slots_[i];
    const JournalNote& note = dict.UnappliedJournal();
    if (note.Finding == JournalFinding::SetAside) {
      found.push_back({i, dict.Name(), note.MovedTo});
    } else if (note.Finding == JournalFinding::LeftInPlace) {
      found.push_back({i, dict.Name(), note.Journal});
    } else if (&dict == editable_ && editable_->Refusal().Blocker == EditBlocker::StaleJournal) {
      found.push_back({i, dict.Name(), editable_->Refusal().Path});
    }
  }
  return found;
}

}  // namespace quildo::app
