#pragma once

// The dictionaries of lookup, search and show, opened as the window opens
// the ones its configuration names.

#include <span>
#include <string>

#include "app/dictionary_set.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// Opens paths (one to eight) as set: the first is the main dictionary, and
// a "!" in front of a later one opens it as the editable dictionary, as in
// the configuration. Every file that cannot be used is reported on its own
// line and stays in its slot without entries. False, when the command cannot
// go on: the main dictionary is unusable, or a name is too long to be held.
bool OpenDictionaryList(std::span<const std::string> paths, const Terminal& terminal, app::DictionarySet& set);

}  // namespace quildo::tool
