#pragma once

#include <QValidator>
#include <cstddef>

namespace quildo::pm {

// Refuses an edit of an entry field that would put in a character CP932
// cannot hold, or make the text longer than the limit in CP932 bytes. The
// refused edit is dropped whole; the text before it stays.
class Cp932Validator : public QValidator {
 public:
  Cp932Validator(std::size_t limit, QObject* parent);
  void SetLimit(std::size_t limit) { limit_ = limit; }
  std::size_t Limit() const { return limit_; }
  State validate(QString& input, int& pos) const override;

 private:
  std::size_t limit_;
};

}  // namespace quildo::pm
