#include "support/interrupted_edit.h"

#include <stdexcept>

#include "support/temp_dir.h"

namespace quildo::test {

void LeaveInterruptedEdit(const std::string& path, const std::vector<PendingWrite>& writes) {
  os::File file;
  RollbackJournal journal;
  if (file.Open(path, os::FileAccess::ReadWrite) != 0 || BuildJournal(*ViewOf(file), writes, journal) != 0) {
    throw std::runtime_error("cannot journal " + path);
  }
  WriteBytes(JournalPathOf(path), EncodeJournal(journal));
  for (const PendingWrite& write : writes) {
    if (!file.WriteAt(write.Offset, write.Bytes.data(), write.Bytes.size()).Complete(write.Bytes.size())) {
      throw std::runtime_error("cannot write " + path);
    }
  }
}

PendingWrite WriteOf(std::uint32_t offset, const std::string& bytes) {
  return PendingWrite{offset, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

}  // namespace quildo::test
