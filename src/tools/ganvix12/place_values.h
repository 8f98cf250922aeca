#pragma once

// The window position and size on the configurator's command line.

#include <cstdint>
#include <span>
#include <string_view>

#include "tools/ganvix12/config_choices.h"

namespace quildo::ganvix12 {

// An optional "+" or "-", then decimal digits, within 32 signed bits.
bool ParseSignedDecimal(std::string_view text, std::int32_t& value);

// X, Y, WIDTH and HEIGHT from the first four words; a missing or bad value is 0.
WindowPlace PlaceFromWords(std::span<const std::string_view> words);

}  // namespace quildo::ganvix12
