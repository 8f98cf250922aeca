#include "dict/journal_files.h"

#include <cerrno>

#include "dict/rollback_journal.h"
#include "os/file.h"
#include "os/file_names.h"

namespace quildo {

namespace {

// Discarded journals are kept under numbered names without a bound of
// their own; a thousand is far more than anyone leaves.
constexpr int kMostDiscardedJournals = 1000;

std::string Numbered(const std::string& base, int n) { return n == 1 ? base : base + "." + std::to_string(n); }

bool Exists(const FileStore& store, const std::string& path) {
  os::FileStamp stamp;
  return store.StampOfName(path, stamp) != ENOENT;
}

int MoveToFreeName(FileStore& store, const std::string& from, const std::string& base, int most, std::string& movedTo) {
  for (int n = 1; n <= most; ++n) {
    const std::string to = Numbered(base, n);
    const int error = store.MoveAside(from, to);
    if (error == EEXIST) continue;
    if (error == 0) movedTo = to;
    return error;
  }
  return EEXIST;
}

}  // namespace

std::string StaleJournalPathOf(const std::string& dictionaryPath, int n) {
  return Numbered(dictionaryPath + kStaleJournalSuffix, n);
}

std::vector<std::string> StaleJournalsOf(const std::string& dictionaryPath) {
  return StaleJournalsOf(RealFiles(), dictionaryPath);
}

std::vector<std::string> StaleJournalsOf(const FileStore& store, const std::string& dictionaryPath) {
  std::vector<std::string> found;
  if (!store.MayHaveNamesStartingWith(dictionaryPath + kStaleJournalSuffix)) return found;
  for (int n = 1; n <= kMostStaleJournals; ++n) {
    if (Exists(store, StaleJournalPathOf(dictionaryPath, n))) found.push_back(StaleJournalPathOf(dictionaryPath, n));
  }
  return found;
}

std::string StaleJournalRemedy(const std::string& dictionaryPath) {
  return "quildo-tool journal " + dictionaryPath + " says what it holds, and quildo-tool journal --discard " +
         dictionaryPath + " sets it aside for good";
}

int SetJournalAside(FileStore& store, const std::string& dictionaryPath, std::string& movedTo) {
  return MoveToFreeName(store, JournalPathOf(dictionaryPath), StaleJournalPathOf(dictionaryPath, 1), kMostStaleJournals,
                        movedTo);
}

int DiscardStaleJournals(const std::string& dictionaryPath, std::vector<std::string>& movedTo) {
  const std::string base = JournalPathOf(dictionaryPath) + ".discarded";
  for (const std::string& stale : StaleJournalsOf(dictionaryPath)) {
    std::string to;
    if (const int error = MoveToFreeName(RealFiles(), stale, base, kMostDiscardedJournals, to); error != 0)
      return error;
    movedTo.push_back(to);
  }
  return 0;
}

}  // namespace quildo
