#include "ui/damage_text.h"

#include <array>
#include <cerrno>

#include "os/file.h"
#include "ui/ui_resources.h"

namespace quildo::ui {

namespace {

using resources::TextId;

TextId TextOf(CheckFault fault) {
  switch (fault) {
    case CheckFault::IndexWalk:
      return TextId::IndexWalkDamage;
    case CheckFault::IndexCountMismatch:
      return TextId::IndexCountDamage;
    case CheckFault::IndexOrder:
      return TextId::IndexOrderDamage;
    case CheckFault::BlockNumberTooHigh:
    case CheckFault::BlockNumberRepeated:
      return TextId::BlockNumberDamage;
    case CheckFault::BlockUnreadable:
      return TextId::FileCutShortDamage;
    case CheckFault::EntryDamaged:
      return TextId::EntryDamage;
    case CheckFault::EmptyBlock:
      return TextId::EmptyBlockDamage;
    case CheckFault::PrefixNotZero:
    case CheckFault::PrefixTooLong:
    case CheckFault::HeadwordTooLong:
      return TextId::HeadwordDamage;
    case CheckFault::OrderInBlock:
    case CheckFault::BelowPreviousBlock:
    case CheckFault::AboveNextIndexWord:
      return TextId::HeadwordOrderDamage;
    case CheckFault::FirstWordMismatch:
      return TextId::FirstWordDamage;
    case CheckFault::TailNotZero:
      return TextId::BlockTailDamage;
    default:
      return TextId::OtherDamage;
  }
}

// The pattern with %1, %2 and %3 replaced by the numbers. A CP932 text
// has no '%' inside a double-byte character, so a byte-wise scan is safe.
std::string Filled(std::string_view pattern, const std::array<unsigned, 3>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool mark = pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '3';
    if (!mark) {
      text += pattern[i];
      continue;
    }
    text += std::to_string(numbers[static_cast<std::size_t>(pattern[i + 1] - '1')]);
    ++i;
  }
  return text;
}

std::string PlaceNote(const CheckPlace& place) {
  const std::array<unsigned, 3> numbers = {place.IndexPos, place.Block, place.BytePos};
  if (place.Area == CheckArea::Block) {
    return Filled(resources::GetText(place.BytePos != 0 ? TextId::BytePlaceNote : TextId::BlockPlaceNote), numbers);
  }
  if (place.IndexPos != 0) return Filled(resources::GetText(TextId::IndexPlaceNote), numbers);
  return {};
}

}  // namespace

std::string DamageReason(const CheckViolation& damage) {
  return std::string(resources::GetText(TextOf(damage.Fault))) + PlaceNote(damage.Place);
}

resources::TextId UnusableReason(const DictionaryStatus& status) {
  switch (status.Fault) {
    case DictionaryFault::HeaderUnreadable:
      return TextId::HeaderUnreadableReason;
    case DictionaryFault::BlockSizeInvalid:
      return TextId::BlockSizeInvalidReason;
    case DictionaryFault::IndexSizeTooSmall:
      return TextId::IndexSizeTooSmallReason;
    case DictionaryFault::IndexUnreadable:
      return TextId::IndexUnreadableReason;
    default:
      if (status.Error == ENOENT) return TextId::NotFoundReason;
      if (status.Error == EISDIR) return TextId::IsFolderReason;
      return os::IsRefusedKind(status.Error) ? TextId::NotRegularFileReason : TextId::CannotOpenReason;
  }
}

}  // namespace quildo::ui
