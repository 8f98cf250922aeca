#pragma once

// The suggestion store of an open dictionary set, built and kept current
// off the caller's thread, for the window's look-up worker.

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/suggestions.h"

namespace quildo::search {

class BackgroundSuggestions {
 public:
  // Starts the first build at once, on a thread of the lowest priority: it
  // reads every entry, which a user who is typing should not wait for.
  explicit BackgroundSuggestions(const LexSlots& slots);
  ~BackgroundSuggestions();
  BackgroundSuggestions(const BackgroundSuggestions&) = delete;
  BackgroundSuggestions& operator=(const BackgroundSuggestions&) = delete;

  // The suggestions of the store when it was built from the dictionaries as
  // they are now. While the first build or a rebuild after a change runs
  // there are none: suggestions from an older store could name a word that
  // is gone, and a miss is no worse for lacking them. A change seen here
  // starts the rebuild. Safe from any thread.
  std::vector<Suggestion> Suggest(const Text& term, std::size_t limit);

  // Whether a store that matches the dictionaries is ready.
  bool Ready() const;

 private:
  bool Current(const SuggestionStore& store) const;
  void StartBuild();

  LexSlots slots_;
  mutable std::mutex mutex_;
  std::shared_ptr<const SuggestionStore> store_;  // guarded by mutex_
  bool building_ = false;                         // guarded by mutex_
  std::jthread builder_;
};

}  // namespace quildo::search
