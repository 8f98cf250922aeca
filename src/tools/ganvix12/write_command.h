#pragma once

// ganvix12 --write CONFIGFILE X Y WIDTH HEIGHT [--items N] [--incremental]
//                  [--editable K] [--allow-missing] [DICT...]
// writes the configuration file without a window. Options and names may be
// mixed after the four numbers; "--" makes every later word a name.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/ganvix12/config_choices.h"

namespace quildo::ganvix12 {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 2;

struct WriteCommand {
  std::string ConfigPath;
  WindowPlace Place;
  ConfigChoices Choices;
  // Names of files that are not there are written too (a dictionary to be
  // made later, a disk not mounted yet); without it they are refused, as a
  // list that names nothing would leave the program with nothing to open.
  bool AllowMissing = false;
};

struct WriteParse {
  WriteCommand Command;
  std::string Error;  // empty when the words can be written
  bool ok() const { return Error.empty(); }
};

// `words` are the arguments after "--write". The choices are checked too,
// so a parse that succeeds can be written as it is.
WriteParse ParseWriteCommand(std::span<const std::string_view> words);

// The first name of the choices that names no file (relative names as from
// the current folder), or nothing.
std::optional<std::string> MissingName(const ConfigChoices& choices);

// Parses and writes. Returns the exit code; `message` is the one line to
// report on failure, empty on success.
int RunWriteCommand(std::span<const std::string_view> words, std::string& message);

}  // namespace quildo::ganvix12
