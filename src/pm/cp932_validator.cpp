#include "pm/cp932_validator.h"

#include "pm/qt_text.h"

namespace quildo::pm {

Cp932Validator::Cp932Validator(std::size_t limit, QObject* parent, RefusalCallback refused)
    : QValidator(parent), limit_(limit), refused_(std::move(refused)) {}

// The edit's text ends at pos: what lies behind it was there before.
QValidator::State Cp932Validator::validate(QString& input, int& pos) const {
  const QString after = input.mid(pos);
  const std::size_t afterBytes = Cp932Length(after);
  const Admitted kept = AdmitText(input.left(pos), limit_ > afterBytes ? limit_ - afterBytes : 0);
  if (kept.Refused == 0) return Acceptable;
  input = kept.Text + after;
  pos = static_cast<int>(kept.Text.size());
  if (refused_) refused_(kept.Refused);
  return Acceptable;
}

}  // namespace quildo::pm
