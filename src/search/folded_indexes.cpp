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
    onCall_ = true;
  }
  for (std::uint8_t s = 1; s <= slots.Count; ++s) Publish(s, Make(slots[s]));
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
  if (std::shared_ptr<const FoldedIndex> cached = ReadFoldedCache(cacheFolder_, dict)) {
    const std::lock_guard<std::mutex> hold(mutex_);
    ++cacheReads_;
    return cached;
  }
  std::shared_ptr<const FoldedIndex> built = BuildFoldedIndex(dict);
  if (built) WriteFoldedCache(cacheFolder_, dict, *built);
  return built;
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
  }
}

}  // namespace quildo::search
