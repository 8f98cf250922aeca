#pragma once

// How the window names a fault of a dictionary's index, in its own texts.

#include <string>

#include "dict/check.h"

namespace quildo::ui {

// E.g. the text for a file cut short, then the index position it was
// found at: "ファイルが途中で切れています(索引の位置 3)".
std::string DamageReason(const CheckViolation& damage);

}  // namespace quildo::ui
