#pragma once

// The dictionaries a system already has, for a first start without any
// list: the bundled samples, used where they lie, and the dictd and StarDict
// dictionaries of the data folders, imported once into the user's own
// folder so that they open like any other dictionary file.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"

namespace quildo::app {

enum class FoundKind : std::uint8_t { Bundled, Dictd, StarDict };

struct FoundDictionary {
  FoundKind Kind = FoundKind::Bundled;
  std::string Source;  // the .dic, the dictd .index or the StarDict .ifo
  std::string Name;    // its file's name without the extension
};

// The samples beside the program (share/quildo of the install, or the
// build's samples folder), then the dictd dictionaries of
// $XDG_DATA_DIRS/dictd and the StarDict ones below $XDG_DATA_DIRS/stardict/dic
// and ~/.stardict/dic; each kind in name order.
std::vector<FoundDictionary> FindSystemDictionaries(const Settings& settings);

// $XDG_DATA_HOME/quildo (~/.local/share/quildo); empty when no home folder
// is known.
std::string ImportFolder();

struct ImportOutcome {
  std::vector<std::string> Files;  // the dictionary files to list, in order
  std::string Problem;             // why none could be made; empty when Files holds them
};

// A bundled sample as it is; a dictd or StarDict dictionary imported into
// folder as NAME.dic (NAME-2.dic, ... when it needs more files, at most
// maxFiles). Files that an earlier import left there are taken as they are,
// never written over. progress is called now and then with the entries
// read so far.
ImportOutcome ImportFoundDictionary(const FoundDictionary& found, const std::string& folder, std::size_t maxFiles,
                                    const std::function<void(std::size_t)>& progress);

}  // namespace quildo::app
