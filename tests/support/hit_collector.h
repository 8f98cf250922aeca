#pragma once

// Every hit a translation scan gives, in the order it gives them.

#include <string>
#include <string_view>
#include <vector>

#include "dict/records.h"

namespace quildo::test {

struct CollectedHit {
  std::string word;
  std::string translation;
};

class HitCollector final : public HitSink {
 public:
  bool Take(std::string_view word, std::string_view translation) override {
    hits_.push_back({std::string(word), std::string(translation)});
    return true;
  }
  void Skip(std::size_t /*hits*/) override {}  // it takes every hit
  bool empty() const { return hits_.empty(); }
  std::vector<CollectedHit>::const_iterator begin() const { return hits_.begin(); }
  std::vector<CollectedHit>::const_iterator end() const { return hits_.end(); }

 private:
  std::vector<CollectedHit> hits_;
};

}  // namespace quildo::test
