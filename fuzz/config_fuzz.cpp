// Runs the QUILDO.CFG reading of LoadConfig and ReloadConfig on arbitrary
// bytes and checks what the settings may hold afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/config_reader.h"
#include "app/settings.h"
#include "fuzz_check.h"

namespace {

using quildo::Text;
using namespace quildo::app;

void CheckNames(const Settings& s) {
  FUZZ_CHECK(s.LexCount >= 0);
  const std::int32_t stored = s.LexCount < kLexSlots ? s.LexCount : kLexSlots;
  for (LexIndex slot = 1; slot <= kLexSlots; ++slot) {
    const Text& name = s.LexFile(slot);
    FUZZ_CHECK(name.size() <= Text::kCapacity);
    if (slot > stored) {
      FUZZ_CHECK(name.empty());
      continue;
    }
    FUZZ_CHECK(name > Text(" "));
    for (std::size_t i = 0; i < name.size(); ++i) {
      FUZZ_CHECK(name[i] != 0x0D && name[i] != 0x0A);  // a CR or a LF always ends a line
      FUZZ_CHECK(name[i] != 0x1A);                     // nothing behind a Ctrl-Z is read
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // LoadConfig with no names from the command line: names come from the file.
  Settings loaded;
  SetDefaults(loaded);
  LoadConfigFromBytes(loaded, bytes);
  FUZZ_CHECK(loaded.DispItems <= kMaxDispItems);
  FUZZ_CHECK(loaded.RunMode == RunModes::NormalMode || loaded.RunMode == RunModes::IncMode);
  FUZZ_CHECK(loaded.ConfigLoaded);
  CheckNames(loaded);

  // LoadConfig after the command line gave a name: the file's names are not read.
  Settings given;
  SetDefaults(given);
  given.LexCount = 1;
  given.LexFile(1).Assign("cmd.dic");
  LoadConfigFromBytes(given, bytes);
  FUZZ_CHECK(given.LexCount == 1);
  FUZZ_CHECK(given.LexFile(1).view() == "cmd.dic");
  for (LexIndex slot = 2; slot <= kLexSlots; ++slot) FUZZ_CHECK(given.LexFile(slot).empty());
  FUZZ_CHECK(given.DispItems == loaded.DispItems && given.RunMode == loaded.RunMode);
  FUZZ_CHECK(given.WinX == loaded.WinX && given.WinY == loaded.WinY);
  FUZZ_CHECK(given.WinCX == loaded.WinCX && given.WinCY == loaded.WinCY);

  // ReloadConfig: items 1 and 2 as LoadConfig reads them, nothing else touched.
  Settings reloaded;
  SetDefaults(reloaded);
  reloaded.DispItems = 17;
  reloaded.WinX = -7;
  reloaded.WinCY = 99;
  reloaded.LexCount = 3;
  reloaded.LexFile(3).Assign("keep.dic");
  ReloadConfigFromBytes(reloaded, bytes);
  FUZZ_CHECK(reloaded.DispItems == loaded.DispItems);
  FUZZ_CHECK(reloaded.RunMode == loaded.RunMode);
  FUZZ_CHECK(reloaded.WinX == -7 && reloaded.WinY == 0 && reloaded.WinCX == 0 && reloaded.WinCY == 99);
  FUZZ_CHECK(reloaded.LexCount == 3 && reloaded.LexFile(3).view() == "keep.dic");
  FUZZ_CHECK(!reloaded.ConfigLoaded);

  // The reader on its own: every call makes progress or reports the end, and
  // once failed it stays failed, at the end, reading zeros and empty lines.
  ConfigReader reader(bytes);
  for (std::size_t step = 0; step <= size + 1 && !reader.AtEnd(); ++step) {
    if (step % 3 == 0)
      (void)reader.ReadInteger();
    else if (step % 3 == 1)
      FUZZ_CHECK(reader.ReadLine().size() <= ConfigReader::kMaxLine);
    else
      reader.SkipLine();
  }
  if (reader.Failed()) {
    FUZZ_CHECK(reader.AtEnd());
    FUZZ_CHECK(reader.ReadInteger() == 0);
    FUZZ_CHECK(reader.ReadLine().empty());
  }
  return 0;
}
