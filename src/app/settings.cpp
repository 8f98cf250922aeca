#include "app/settings.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/config_reader.h"
#include "dict/text.h"
#include "os/file.h"
#include "os/program.h"

namespace quildo::app {
namespace {

// An optional first word of the command line that is no name.
constexpr std::string_view kSkippedFirstWord = "/C";

// Keeps the low 16 bits and reads them as signed: 65535 gives -1 and 70000 gives 4464.
std::int16_t Low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

// Bits above the low 16 are ignored, so 65537 selects IncMode just as 1 does.
bool SelectsIncMode(std::int32_t item2) { return static_cast<std::uint16_t>(Low16(item2)) == 1; }

void CountName(std::int32_t& count) {
  if (count < std::numeric_limits<std::int32_t>::max()) ++count;
}

}  // namespace

Settings& ProgramSettings() {
  static Settings settings;
  return settings;
}

void SetDefaults(Settings& settings) { settings = Settings{}; }

void ParseCommandLine(Settings& settings, std::span<const std::string_view> arguments, std::string_view programPath) {
  for (Text& name : settings.LexFiles) name.Clear();
  settings.LexCount = 0;
  bool firstWord = true;
  for (const std::string_view word : arguments) {
    if (word.empty()) continue;
    const bool skipped = firstWord && word == kSkippedFirstWord;
    firstWord = false;
    if (skipped) continue;
    CountName(settings.LexCount);
    if (settings.LexCount <= kLexSlots) settings.LexFile(settings.LexCount).Assign(word);
  }
  settings.LexFromCommandLine = settings.LexCount != 0;

  const std::size_t slash = programPath.rfind('/');
  if (slash == std::string_view::npos) {
    settings.HomeDir.Clear();
  } else {
    settings.HomeDir.Assign(programPath.substr(0, slash + 1));
  }
}

void ParseCommandLine(Settings& settings, int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  ParseCommandLine(settings, arguments, os::ProgramPath());
}

DispItemNums DispItemsFromFile(std::int32_t value) {
  // 300 has the low byte 44 and gives 20, -1 has 255 and gives 5, 256 has 0 and gives 0.
  const auto low = static_cast<DispItemNums>(static_cast<std::uint32_t>(value));
  if (low >= 128) return kDefaultDispItems;
  if (low > kMaxDispItems) return kMaxDispItems;
  return low;
}

void LoadConfigFromBytes(Settings& settings, std::string_view bytes) {
  ConfigReader reader(bytes);

  settings.DispItems = DispItemsFromFile(reader.ReadInteger());
  reader.SkipLine();

  const std::int32_t item2 = reader.ReadInteger();
  reader.SkipLine();
  // Any other value leaves RunMode alone, so the file cannot switch IncMode off.
  if (SelectsIncMode(item2)) settings.RunMode = RunModes::IncMode;

  settings.WinX = Low16(reader.ReadInteger());
  settings.WinY = Low16(reader.ReadInteger());
  settings.WinCX = Low16(reader.ReadInteger());
  settings.WinCY = Low16(reader.ReadInteger());
  reader.SkipLine();

  if (settings.LexCount == 0) {
    while (!reader.AtEnd()) {
      const Text line = reader.ReadLine();
      // Moves on before the test, so that a line passed over is consumed as well.
      reader.SkipLine();
      if (!SortsAfterBlank(line)) continue;  // a name line sorts above " "
      CountName(settings.LexCount);
      if (settings.LexCount <= kLexSlots) settings.LexFile(settings.LexCount) = line;
    }
  }

  settings.ConfigLoaded = true;
}

void ReloadConfigFromBytes(Settings& settings, std::string_view bytes) {
  ConfigReader reader(bytes);
  const DispItemNums dispItems = DispItemsFromFile(reader.ReadInteger());
  reader.SkipLine();
  const std::int32_t item2 = reader.ReadInteger();
  reader.SkipLine();

  settings.DispItems = dispItems;
  if (SelectsIncMode(item2)) settings.RunMode = RunModes::IncMode;
}

void LoadConfig(Settings& settings) {
  std::string bytes;
  const int error = os::ReadWholeFile(ConfigFilePath(settings), kMaxConfigBytes, bytes);
  if (error == EFBIG) settings.ConfigTooLarge = true;
  if (error != 0) return;
  LoadConfigFromBytes(settings, bytes);
}

Settings ReadSavedList(const Settings& settings) {
  Settings saved = settings;
  for (Text& name : saved.LexFiles) name.Clear();
  saved.LexCount = 0;
  saved.LexFromCommandLine = false;
  saved.ConfigLoaded = false;
  saved.ConfigTooLarge = false;
  LoadConfig(saved);
  return saved;
}

void ReloadConfig(Settings& settings) {
  std::string bytes;
  if (os::ReadWholeFile(ConfigFilePath(settings), kMaxConfigBytes, bytes) != 0) {
    settings.DispItems = kDefaultDispItems;
    return;
  }
  ReloadConfigFromBytes(settings, bytes);
}

}  // namespace quildo::app
