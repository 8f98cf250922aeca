#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/settings.h"
#include "dict/check.h"
#include "dict/dictionary.h"
#include "dict/editable_dictionary.h"
#include "search/folded_indexes.h"
#include "search/lex_slots.h"

namespace quildo::app {

// A slot whose file could not be used, for the start-up report.
struct UnusableSlot {
  std::uint8_t Slot = 0;
  Text FileName;  // as opened, without a leading "!" of slots 2..8
  DictionaryStatus Status;
};

// A slot whose file is usable but whose index fails the checks that read no
// block (CheckIndex): it stays open, and the user is told.
struct DamagedSlot {
  std::uint8_t Slot = 0;
  Text FileName;
  CheckViolation Damage;
};

// A slot beside whose file lies a journal that does not belong to it as it
// is: never applied; the editable dictionary refuses edits while it stands.
struct UnappliedJournalSlot {
  std::uint8_t Slot = 0;
  Text FileName;
  std::string Journal;  // where it lies now
};

// How the folded indexes of the open dictionaries are had: by a thread of
// the lowest priority while the window already looks up in byte order, or
// at once for a program that looks up one term and ends.
enum class FoldedBuild : std::uint8_t { InBackground, Now };

// The open dictionaries: slot 1 the main one, held in place; slots
// 2..LexCount the additional ones in the order of the settings, where a
// name beginning with "!" opens an editable dictionary (the last such name
// is the one the edit commands change).
class DictionarySet {
 public:
  DictionarySet() = default;
  ~DictionarySet() { Close(); }
  DictionarySet(const DictionarySet&) = delete;
  DictionarySet& operator=(const DictionarySet&) = delete;

  // Opens the files of settings.LexFile(1..LexCount); LexCount must be
  // 1..8. A file that cannot be used stays in its slot without entries.
  void Open(const Settings& settings);
  // Destroys slots 2..LexCount in ascending order, then releases slot 1.
  void Close();
  // Builds the open slots' folded indexes, or reads them from the user's
  // cache folder, and keeps them current as the files change.
  void BuildFoldedIndexes(FoldedBuild how);
  const search::FoldedIndexes& Folded() const { return folded_; }

  const search::LexSlots& Lexicons() const { return slots_; }
  std::uint8_t LexCount() const { return slots_.Count; }
  Dictionary& Slot(std::uint8_t slot) const { return slots_[slot]; }
  // The dictionary the edit commands change, or none.
  EditableDictionary* Editable() const { return editable_; }
  std::uint8_t EditableSlot() const { return editableSlot_; }
  // The slots whose files could not be used, in slot order.
  std::vector<UnusableSlot> Unusable() const;
  // The usable slots whose index is damaged as their files are now, in slot order.
  std::vector<DamagedSlot> Damaged() const;
  // The names of the files that an edit cut short had left changed: read
  // as they were before it, or (the editable one) rolled back. Each is told
  // once.
  std::vector<Text> InterruptedEdits() const;
  std::vector<UnappliedJournalSlot> UnappliedJournals() const;

 private:
  Dictionary main_;
  std::array<std::unique_ptr<Dictionary>, search::kMaxLexCount + 1> others_{};
  search::LexSlots slots_;
  // Declared after the dictionaries, so that its builder ends before they go.
  search::FoldedIndexes folded_;
  EditableDictionary* editable_ = nullptr;
  std::uint8_t editableSlot_ = 0;
};

}  // namespace quildo::app
