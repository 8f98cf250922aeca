/*
 * Turns a check violation into one piece of display text: the fault picks a text from the
 * resources, and a non-zero index position is appended in parentheses.
 */
#include "ui/damage_text.h"

#include "ui/ui_resources.h"

namespace quildo::ui {

namespace {

using resources::TextId;

TextId TextOf(CheckFault fault) {
  switch (fault) {
    case CheckFault::IndexWalk: return TextId::IndexWalkDamage;
    case CheckFault::IndexCountMismatch: return TextId::IndexCountDamage;
    case CheckFault::IndexOrder: return TextId::IndexOrderDamage;
    case CheckFault::BlockNumberTooHigh:
    case CheckFault::BlockNumberRepeated: return TextId::BlockNumberDamage;
    case CheckFault::BlockUnreadable: return TextId::FileCutShortDamage;
    default: return TextId::OtherDamage;
  }
}

}  // namespace

std::string DamageReason(const CheckViolation& damage) {
  std::string text(resources::GetText(TextOf(damage.Fault)));
  // Position 0 adds no note; position 3 adds an opening parenthesis, the note's text, a blank, "3"
  // and the closing parenthesis.
  if (damage.Place.IndexPos != 0) {
    text += "(";
    text += resources::GetText(TextId::IndexPositionNote);
    text += " " + std::to_string(damage.Place.IndexPos) + ")";
  }
  return text;
}

}  // namespace quildo::ui
