#include "search/background_suggestions.h"

#include "os/thread_priority.h"

namespace quildo::search {

BackgroundSuggestions::BackgroundSuggestions(const LexSlots& slots) : slots_(slots) {
  const std::lock_guard hold(mutex_);
  StartBuild();
}

BackgroundSuggestions::~BackgroundSuggestions() {
  if (builder_.joinable()) builder_.join();
}

bool BackgroundSuggestions::Current(const SuggestionStore& store) const {
  for (std::uint8_t slot = 1; slot <= slots_.Count; ++slot) {
    if (store.Generations()[slot] != slots_[slot].Generation()) return false;
  }
  return true;
}

// Called with mutex_ held; one build at a time, and a build that ends on a
// store already old starts the next itself.
void BackgroundSuggestions::StartBuild() {
  if (building_) return;
  building_ = true;
  if (builder_.joinable()) builder_.join();
  builder_ = std::jthread([this] {
    os::LowerThisThreadPriority();
    for (;;) {
      auto store = std::make_shared<SuggestionStore>();
      const bool built = store->Build(slots_);
      const std::lock_guard hold(mutex_);
      if (built) store_ = std::move(store);
      if (!built || Current(*store_)) {
        building_ = false;
        return;
      }
    }
  });
}

std::vector<Suggestion> BackgroundSuggestions::Suggest(const Text& term, std::size_t limit) {
  std::shared_ptr<const SuggestionStore> store;
  {
    const std::lock_guard hold(mutex_);
    if (store_ == nullptr || !Current(*store_)) {
      StartBuild();
      return {};
    }
    store = store_;
  }
  return store->Suggest(term, limit);
}

bool BackgroundSuggestions::Ready() const {
  const std::lock_guard hold(mutex_);
  return store_ != nullptr && Current(*store_);
}

}  // namespace quildo::search
