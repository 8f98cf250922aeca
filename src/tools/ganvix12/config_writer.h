#pragma once

// The text of a configuration file, in the layout the program reads:
// CR LF line ends; the number of entries; 1 for incremental search, else 0;
// "X Y WIDTH HEIGHT"; then one dictionary name a line, the editable one with
// its "!" in front.

#include <string>

#include "tools/ganvix12/config_choices.h"

namespace quildo::ganvix12 {

// The choices must have passed CheckChoices.
std::string ConfigText(const ConfigChoices& choices, const WindowPlace& place);

// Replaces the file that path names with ConfigText as a whole (as
// os::ReplaceNamedFile does: a link stays a link, the file keeps its
// permissions), making the folders of path that are missing first (the
// user's configuration folder on the first save). 0, or the errno of the
// step that failed.
[[nodiscard]] int WriteConfigFile(const std::string& path, const ConfigChoices& choices, const WindowPlace& place);

}  // namespace quildo::ganvix12
