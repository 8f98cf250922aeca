#include "search/folded_indexes.h"

#include "os/thread_priority.h"
#include "search/folded_cache.h"

namespace quildo::search {

void FoldedIndexes::StartBuilding(const LexSlots& slots) {
  Stop();
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    slots_ = slots;
    stopping_ = false;
    for (std::uint8_t s = 1; s <= slots.Count; ++s) wanted_[s] = true;
  }
  builder_ = std::thread([this] { Run(); });
}

void FoldedIndexes::BuildNow(const LexSlots& slots) {
  Stop();
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    slots_ = slots;
    stopping_ = false;
    onCall_ = true;
  }
  for (std::uint8_t s = 1; s <= slots.Count; ++s) Publish(s, Make(slots[s]));
  VerifyAll();
}

void FoldedIndexes::Stop() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (builder_.joinable()) builder_.join();
  const std::lock_guard<std::mutex> hold(mutex_);
  indexes_.fill(nullptr);
  wanted_.fill(false);
  verified_.fill(0);
  slots_ = {};
  onCall_ = false;
}

std::shared_ptr<const FoldedIndex> FoldedIndexes::Current(std::uint8_t slot) const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return slot <= kMaxLexCount ? indexes_[slot] : nullptr;
}

void FoldedIndexes::Want(std::uint8_t slot) {
  Dictionary* now = nullptr;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (onCall_ && slot >= 1 && slot <= slots_.Count) now = slots_.Slot[slot];
  }
  if (now != nullptr) {
    Publish(slot, Make(*now));
    Verify(slot, *now);
    return;
  }
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (slot > kMaxLexCount || !builder_.joinable() || wanted_[slot]) return;
    wanted_[slot] = true;
  }
  wake_.notify_all();
}

std::uint32_t FoldedIndexes::CacheReads() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return cacheReads_;
}

void FoldedIndexes::Publish(std::uint8_t slot, std::shared_ptr<const FoldedIndex> index) {
  const std::lock_guard<std::mutex> hold(mutex_);
  indexes_[slot] = std::move(index);
}

std::shared_ptr<const FoldedIndex> FoldedIndexes::Make(Dictionary& dict) {
  if (cacheFolder_.empty()) return BuildFoldedIndex(dict);
  if (std::shared_ptr<const FoldedIndex> cached = ReadFoldedCache(cacheFolder_, dict)) return cached;
  return BuildAndKeep(dict);
}

std::shared_ptr<const FoldedIndex> FoldedIndexes::BuildAndKeep(Dictionary& dict) {
  std::shared_ptr<const FoldedIndex> built = BuildFoldedIndex(dict);
  if (built && !cacheFolder_.empty()) WriteFoldedCache(cacheFolder_, dict, *built);
  return built;
}

void FoldedIndexes::Verify(std::uint8_t slot, Dictionary& dict) {
  const std::shared_ptr<const FoldedIndex> index = Current(slot);
  if (!index || index->Store() == nullptr) return;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (verified_[slot] == index->Serial()) return;
  }
  if (index->Store()->Verify()) {
    const std::lock_guard<std::mutex> hold(mutex_);
    verified_[slot] = index->Serial();
    ++cacheReads_;
    return;
  }
  index->Store()->Discard();
  {
    // Look-ups go back to byte order until the index is built again (a
    // Stop meanwhile has forgotten it anyway).
    const std::lock_guard<std::mutex> hold(mutex_);
    if (indexes_[slot] != index) return;
    indexes_[slot] = nullptr;
  }
  std::shared_ptr<const FoldedIndex> built = BuildAndKeep(dict);
  const std::lock_guard<std::mutex> hold(mutex_);
  // A build that met a change is asked for again by the next look-up.
  if (built && !stopping_) indexes_[slot] = std::move(built);
}

void FoldedIndexes::VerifyAll() {
  for (std::uint8_t s = 1; s <= slots_.Count; ++s) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (stopping_) return;
    }
    Verify(s, slots_[s]);
  }
}

void FoldedIndexes::Run() {
  os::LowerThisThreadPriority();
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    wake_.wait(hold, [this] {
      if (stopping_) return true;
      for (std::uint8_t s = 1; s <= slots_.Count; ++s) {
        if (wanted_[s]) return true;
      }
      return false;
    });
    if (stopping_) return;
    for (std::uint8_t s = 1; s <= slots_.Count && !stopping_; ++s) {
      if (!wanted_[s]) continue;
      wanted_[s] = false;
      Dictionary& dict = slots_[s];
      hold.unlock();
      std::shared_ptr<const FoldedIndex> index = Make(dict);
      hold.lock();
      // A build that met a change is asked for again by the next look-up.
      if (index) indexes_[s] = std::move(index);
    }
    // Every index in use before any is read through for its checksum.
    hold.unlock();
    VerifyAll();
    hold.lock();
  }
}

}  // namespace quildo::search
