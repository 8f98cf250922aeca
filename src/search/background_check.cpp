#include "search/background_check.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "dict/dictionary.h"
#include "os/file.h"
#include "os/thread_priority.h"
#include "search/search_messages.h"

namespace quildo::search {

namespace {

// An edit that writes while the blocks are read can leave a sound file
// looking damaged; a file that changed during its check is checked again,
// this many times in all.
constexpr int kChecksOfAChangingFile = 3;
// Opening waits this long at most for another program's hold of the file's
// lock, so that one holding it for long delays the window's exit no more;
// without the lock the file is read as it is, and the stamps tell whether
// it changed meanwhile.
constexpr std::chrono::milliseconds kFileLockWait{2000};

}  // namespace

std::optional<CheckViolation> CheckFileInFull(const Text& fileName) {
  for (int check = 0; check < kChecksOfAChangingFile; ++check) {
    os::FileStamp before;
    if (os::StampOfName(fileName.str(), before) != 0) return std::nullopt;
    Dictionary dict;
    dict.SetLockWait(kFileLockWait);
    dict.Init(fileName);
    // One that cannot be used was told of at start-up, or is gone since.
    if (!dict.Status().Ok()) return std::nullopt;
    CheckReport report = CheckDictionary(dict);
    if (report.Ok()) return std::nullopt;
    os::FileStamp after;
    if (os::StampOfName(fileName.str(), after) == 0 && after.SameState(before)) return report.Violation;
  }
  return std::nullopt;
}

void BackgroundCheck::Start(std::vector<CheckTarget> targets) {
  if (thread_.joinable() || stop_.load()) return;
  try {
    thread_ = std::thread(&BackgroundCheck::Worker, this, std::move(targets));
  } catch (const std::system_error&) {
    // No thread, no check: the window works on without it.
  }
}

void BackgroundCheck::Stop() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

std::vector<DamageFinding> BackgroundCheck::TakeFindings() {
  const std::lock_guard<std::mutex> hold(findingsMutex_);
  return std::exchange(findings_, {});
}

void BackgroundCheck::Worker(std::vector<CheckTarget> targets) {
  // Reading every block takes long on large files; it runs on whatever
  // processor time the window and its look-ups leave over.
  os::LowerThisThreadPriority();
  std::vector<DamageFinding> found;
  for (const CheckTarget& target : targets) {
    if (stop_.load()) return;
    if (std::optional<CheckViolation> damage = CheckFileInFull(target.FileName)) {
      found.push_back({target.Slot, target.FileName, std::move(*damage)});
    }
  }
  if (stop_.load()) return;
  const std::size_t count = found.size();
  {
    const std::lock_guard<std::mutex> hold(findingsMutex_);
    findings_ = std::move(found);
  }
  window_.Post(WM_CHECKDONE, count, 0);
}

}  // namespace quildo::search
