#pragma once

// The folded indexes of the dictionary set's slots: built on a thread of
// the lowest priority once the set opens, built again when one goes
// stale, and handed to look-ups on any thread.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "search/folded_index.h"
#include "search/lex_slots.h"

namespace quildo::search {

class FoldedIndexes {
 public:
  FoldedIndexes() = default;
  ~FoldedIndexes() { Stop(); }
  FoldedIndexes(const FoldedIndexes&) = delete;
  FoldedIndexes& operator=(const FoldedIndexes&) = delete;

  // Where indexes are kept between runs (empty: nowhere).
  void SetCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }

  // Builds (or reads from the cache) every slot's index on a thread of the
  // lowest priority; look-ups meanwhile read those slots in byte order.
  void StartBuilding(const LexSlots& slots);
  // The same, now, on the calling thread (quildo-tool); an index found
  // stale later is built again at once too.
  void BuildNow(const LexSlots& slots);
  // Ends the thread between two builds, and forgets every index: before
  // the dictionaries close.
  void Stop();

  // The slot's index as last built, or null. It may be stale: the caller
  // compares it with the dictionary under its Lock.
  std::shared_ptr<const FoldedIndex> Current(std::uint8_t slot) const;
  // A look-up found the slot's index stale or missing: it is built again,
  // in the background or, after BuildNow, before this returns.
  void Want(std::uint8_t slot);
  // How many indexes were read from the cache, and found sound, rather
  // than built.
  std::uint32_t CacheReads() const;

 private:
  void Run();
  std::shared_ptr<const FoldedIndex> Make(Dictionary& dict);
  std::shared_ptr<const FoldedIndex> BuildAndKeep(Dictionary& dict);
  // Reads through the slot's index from the cache, if it has one: a damaged
  // one is dropped, its file with it, and built again.
  void Verify(std::uint8_t slot, Dictionary& dict);
  void VerifyAll();
  void Publish(std::uint8_t slot, std::shared_ptr<const FoldedIndex> index);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::array<std::shared_ptr<const FoldedIndex>, kMaxLexCount + 1> indexes_{};
  std::array<bool, kMaxLexCount + 1> wanted_{};
  std::array<std::uint64_t, kMaxLexCount + 1> verified_{};  // the Serial of the index last found sound
  LexSlots slots_;
  bool stopping_ = false;
  bool onCall_ = false;  // built on the calling thread, not in the background
  std::uint32_t cacheReads_ = 0;
  std::string cacheFolder_;
  std::thread builder_;
};

}  // namespace quildo::search
