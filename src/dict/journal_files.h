#pragma once

// The journals beside a dictionary that are not applied: a journal that
// does not fit the file or fails its own checks is moved aside to
// DICT-journal.stale (or .stale.2 and on, up to kMostStaleJournals), where
// it refuses every edit until it is discarded (moved on to
// DICT-journal.discarded) or removed. None is ever deleted by the program.

#include <string>
#include <vector>

#include "dict/file_store.h"

namespace quildo {

inline constexpr int kMostStaleJournals = 9;
// What the names of the stale journals add to the dictionary's.
inline constexpr const char* kStaleJournalSuffix = "-journal.stale";

// The n-th name (1 = DICT-journal.stale) a stale journal is kept under.
std::string StaleJournalPathOf(const std::string& dictionaryPath, int n);
// The stale journals beside the dictionary, in order.
std::vector<std::string> StaleJournalsOf(const std::string& dictionaryPath);
std::vector<std::string> StaleJournalsOf(const FileStore& store, const std::string& dictionaryPath);

// What to do about a stale journal beside the dictionary at
// dictionaryPath: the two quildo-tool commands, in a sentence.
std::string StaleJournalRemedy(const std::string& dictionaryPath);

// Moves DICT-journal to the first free stale name, which movedTo then
// holds; 0 or errno (EEXIST when every name is taken).
[[nodiscard]] int SetJournalAside(FileStore& store, const std::string& dictionaryPath, std::string& movedTo);

// Moves every stale journal on to a free DICT-journal.discarded name, so
// that edits are no longer refused; the names moved to, or the errno of
// the first that could not be moved.
[[nodiscard]] int DiscardStaleJournals(const std::string& dictionaryPath, std::vector<std::string>& movedTo);

}  // namespace quildo
