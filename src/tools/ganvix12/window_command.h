#pragma once

// ganvix12 CONFIGFILE X Y WIDTH HEIGHT [-- DICT...]: the window's command
// line. The program passes its window's box, and, when its dictionaries came
// from its own command line, "--" and those names, which the window then
// starts with in place of the file's.
// ganvix12 alone opens the configuration file that the program beside it
// reads.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ganvix12/config_choices.h"

namespace quildo::ganvix12 {

struct WindowCommand {
  std::string ConfigPath;
  WindowPlace Place;  // a missing or bad value is 0
  // The names after "--"; none when no "--" was given.
  std::optional<std::vector<std::string>> Dictionaries;
};

// `words` are the arguments after the program's name; `defaultConfigPath` is
// taken when they are empty. Words between the box and "--" are passed over.
WindowCommand ParseWindowCommand(std::span<const std::string_view> words, const std::string& defaultConfigPath);

// The choices the window starts with: those of the file, with the names
// given in place of its dictionaries (a "!" on a later one marks it
// editable, as the program reads it).
ConfigChoices StartingChoices(const ConfigChoices& fromFile,
                              const std::optional<std::vector<std::string>>& dictionaries);

}  // namespace quildo::ganvix12
