#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "dict/check.h"
#include "dict/text.h"
#include "search/search_workers.h"

namespace quildo::search {

// A dictionary file for the full check, by the slot it is open in.
struct CheckTarget {
  std::uint8_t Slot = 0;
  Text FileName;
};

// A file that the full check found damaged, with its first fault.
struct DamageFinding {
  std::uint8_t Slot = 0;
  Text FileName;
  CheckViolation Damage;
};

// The full check of one file (CheckDictionary) through a dictionary of its
// own, so that no lock, cursor or block buffer of the window's dictionaries
// is touched. Nothing when the file is sound, cannot be opened as a
// dictionary now, or kept changing while it was read.
std::optional<CheckViolation> CheckFileInFull(const Text& fileName);

// The full check of the open dictionaries, one file after another, on a
// worker thread at the lowest priority, after start-up. Start, Stop and
// TakeFindings are called on the main thread.
class BackgroundCheck {
 public:
  explicit BackgroundCheck(SearchWindow& window) : window_(window) {}
  ~BackgroundCheck() { Stop(); }
  BackgroundCheck(const BackgroundCheck&) = delete;
  BackgroundCheck& operator=(const BackgroundCheck&) = delete;

  // Checks targets in their order, then posts WM_CHECKDONE with the number
  // of damaged files as mp1. Once only: a later call does nothing.
  void Start(std::vector<CheckTarget> targets);
  // Ends the worker after the file it is reading and waits for it; a
  // stopped check posts nothing.
  void Stop();
  // The damaged files, in the order of the targets; handed over once.
  std::vector<DamageFinding> TakeFindings();

 private:
  void Worker(std::vector<CheckTarget> targets);

  SearchWindow& window_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex findingsMutex_;
  std::vector<DamageFinding> findings_;
};

}  // namespace quildo::search
