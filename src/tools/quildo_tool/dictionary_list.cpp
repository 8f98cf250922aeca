#include "tools/quildo_tool/dictionary_list.h"

#include "app/settings.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

constexpr std::uint8_t kMainSlot = 1;

// The names go into the settings as they stand, so that the set reads
// them exactly as it reads a configuration: a name with blanks stays one.
app::Settings SettingsNaming(std::span<const std::string> paths) {
  app::Settings settings;
  app::LexIndex slot = 0;
  for (const std::string& path : paths) settings.LexFile(++slot) = Text(path);
  settings.LexCount = slot;
  return settings;
}

}  // namespace

bool OpenDictionaryList(std::span<const std::string> paths, const Terminal& terminal, app::DictionarySet& set) {
  for (const std::string& path : paths) {
    if (!CheckFileNameOperand(path, terminal)) return false;
  }
  set.Open(SettingsNaming(paths));
  for (std::uint8_t slot = 1; slot <= set.LexCount(); ++slot) NoteInterruptedEdit(set.Slot(slot), terminal);
  bool mainUsable = true;
  for (const app::UnusableSlot& unusable : set.Unusable()) {
    terminal.Complain(unusable.FileName.str() + ": " + DescribeStatus(unusable.Status));
    if (unusable.Slot == kMainSlot) mainUsable = false;
  }
  // Read as the window reads it, and said as its start-up notice says it.
  for (const app::DamagedSlot& damaged : set.Damaged()) {
    terminal.Complain(damaged.FileName.str() + ": the index is damaged (" + DescribeViolation(damaged.Damage) +
                      "); what it lists may be incomplete");
  }
  return mainUsable;
}

}  // namespace quildo::tool
