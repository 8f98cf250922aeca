#pragma once

#include <QValidator>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace quildo::pm {

// Keeps of an edit of an entry field what CP932 can hold and what fits the
// limit in CP932 bytes: a character that cannot be held is left out, and
// text past the limit is cut from the end of what the edit put in. The
// text before the edit stays. What was refused goes to the refusal
// callback (the code point, or kRefusedAtLimit), so that the user is told.
class Cp932Validator : public QValidator {
 public:
  using RefusalCallback = std::function<void(std::intptr_t refused)>;
  Cp932Validator(std::size_t limit, QObject* parent, RefusalCallback refused = {});
  void SetLimit(std::size_t limit) { limit_ = limit; }
  std::size_t Limit() const { return limit_; }
  State validate(QString& input, int& pos) const override;

 private:
  std::size_t limit_;
  RefusalCallback refused_;
};

}  // namespace quildo::pm
