#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/config_path.h"
#include "dict/text.h"
#include "search/lex_slots.h"
#include "search/result_list.h"

namespace quildo::app {

// RunMode: a look-up starts only on request (NormalMode), or
// also whenever the search text changes (IncMode). ChildMode is declared and
// never set or tested.
enum class RunModes : std::uint8_t { NormalMode = 0, IncMode = 1, ChildMode = 2 };

// Number of entries one look-up lists; usable values 0..20 (ResultList holds
// entries 0..21, one beyond DispItems).
using DispItemNums = std::uint8_t;
inline constexpr DispItemNums kMaxDispItems = search::kMaxDispItems;
inline constexpr DispItemNums kDefaultDispItems = 5;

// A dictionary slot, 1..8: slot 1 is the main dictionary, 2..8 the additional ones.
using LexIndex = int;
inline constexpr LexIndex kLexSlots = search::kMaxLexCount;

// A configuration file larger than this is not read; LoadConfig reports it
// through ConfigTooLarge.
inline constexpr std::size_t kMaxConfigBytes = std::size_t{1} << 20;  // 1 MiB

// Everything the program is told at start-up. The member initialisers are the
// defaults (SetDefaults restores them).
struct Settings {
  DispItemNums DispItems = kDefaultDispItems;
  RunModes RunMode = RunModes::NormalMode;
  // Dictionary file names; slot s (1..8) is LexFiles[s - 1], see LexFile().
  std::array<Text, kLexSlots> LexFiles{};
  // Number of names given, counted beyond eight. It is kept in 32 bits rather
  // than 16 (and its increments saturate), so that many names
  // can never wrap back into 1..8.
  std::int32_t LexCount = 0;
  // Folder of the program's own file, ending with '/' (empty when unknown).
  Text HomeDir;
  // Saved position and size of the main window, PM-style (signed, origin at
  // the bottom left); WinCX or WinCY 0 means none saved.
  std::int16_t WinX = 0;
  std::int16_t WinY = 0;
  std::int16_t WinCX = 0;
  std::int16_t WinCY = 0;
  // The configuration file was opened by LoadConfig.
  bool ConfigLoaded = false;
  // LoadConfig found the file but did not read it: it is larger than
  // kMaxConfigBytes (ConfigLoaded stays false).
  bool ConfigTooLarge = false;
  // The names in LexFiles came from the command line, not from the file.
  bool LexFromCommandLine = false;

  // Element `slot` (1..8) of LexFiles.
  Text& LexFile(LexIndex slot) {
    assert(slot >= 1 && slot <= kLexSlots);
    return LexFiles[static_cast<std::size_t>(slot - 1)];
  }
  const Text& LexFile(LexIndex slot) const {
    assert(slot >= 1 && slot <= kLexSlots);
    return LexFiles[static_cast<std::size_t>(slot - 1)];
  }
};

// The program-wide instance.
Settings& ProgramSettings();

// Every field to its default: all cleared, DispItems 5.
void SetDefaults(Settings& settings);

// Fills LexFiles, LexCount, LexFromCommandLine and HomeDir from the command
// line. `arguments` are the process's argument words without the program's
// name (argv[1..]), as the shell split them: each word is one name, blanks
// and all. Empty words are passed over. An optional first word exactly "/C"
// is skipped; the next up to eight words become LexFile(1..8), each cut to
// 255 bytes (slots without a word are cleared); LexCount counts every word.
// HomeDir is everything of `programPath` up to and including its last '/',
// empty when it has none.
void ParseCommandLine(Settings& settings, std::span<const std::string_view> arguments, std::string_view programPath);
// The same for the process's own argc/argv, with os::ProgramPath() as the path.
void ParseCommandLine(Settings& settings, int argc, const char* const* argv);

// Reads the configuration file at ConfigFilePath: items 1 to 6, and the name
// lines when LexCount is 0. A file that cannot be opened changes nothing and
// leaves ConfigLoaded false; so does one larger than kMaxConfigBytes, which
// also sets ConfigTooLarge.
void LoadConfig(Settings& settings);
// Re-reads DispItems and RunMode only: DispItems 5 when the file cannot be
// opened; RunMode becomes IncMode when item 2 selects it and is left as it is
// otherwise. Writes each of the two fields at most once.
void ReloadConfig(Settings& settings);

// The settings with the configuration file's list in place of the names in
// use, read as a start without names reads them (LoadConfig): how the
// program takes up a list that the configurator has just saved.
Settings ReadSavedList(const Settings& settings);

// LoadConfig and ReloadConfig on the bytes of a configuration file that was
// opened (ConfigLoaded is set by the first).
void LoadConfigFromBytes(Settings& settings, std::string_view bytes);
void ReloadConfigFromBytes(Settings& settings, std::string_view bytes);

// DispItems from item 1 of the file: its low 8 bits, and then, since the
// list holds at most 20 entries, 21..127 becomes 20 and 128..255 (negative
// in a signed byte) the default 5.
DispItemNums DispItemsFromFile(std::int32_t value);

}  // namespace quildo::app
