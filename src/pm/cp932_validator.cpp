/*
 * Judges the whole text an edit would leave, and never answers Intermediate, which QLineEdit would
 * let through as unfinished typing.
 */
#include "pm/cp932_validator.h"

#include "pm/qt_text.h"

namespace quildo::pm {

Cp932Validator::Cp932Validator(std::size_t limit, QObject* parent) : QValidator(parent), limit_(limit) {}

QValidator::State Cp932Validator::validate(QString& input, int&) const {
  if (!Cp932CanHold(input)) return Invalid;
  return Cp932Length(input) <= limit_ ? Acceptable : Invalid;
}

}  // namespace quildo::pm
