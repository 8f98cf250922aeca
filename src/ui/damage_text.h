#pragma once

// How the window names a fault of a dictionary, in its own texts.

#include <string>

#include "dict/check.h"
#include "dict/dictionary.h"
#include "ui/ui_resources.h"

namespace quildo::ui {

// The fault's text, then where it was found: e.g. for a file cut short
// "ファイルが途中で切れています(索引の位置 3、ブロック 2)", for a stray
// byte "ブロックの終わりの印の後ろに余計なバイトがあります(索引の位置 1、
// ブロック 0 の 40 バイト目)".
std::string DamageReason(const CheckViolation& damage);

// Why a dictionary that could not be opened is not used.
resources::TextId UnusableReason(const DictionaryStatus& status);

}  // namespace quildo::ui
