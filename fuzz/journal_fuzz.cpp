// Reads arbitrary bytes as a rollback journal, and checks a journal that
// decodes against a file made of the same bytes: decoding never reads
// outside the bytes, a whole journal encodes back to the very bytes it was
// read from, and the fit check reads no more than the file holds.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "dict/rollback_journal.h"
#include "fuzz_check.h"

namespace {

// The fit check reads a file; an in-memory one keeps the fuzzer off the disk.
int MemoryFile(const std::string& bytes) {
  const int fd = memfd_create("journal-fuzz", 0);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  quildo::RollbackJournal journal;
  const quildo::JournalState state = quildo::DecodeJournal(bytes, journal);
  FUZZ_CHECK(state == quildo::JournalState::Whole || state == quildo::JournalState::Torn ||
             state == quildo::JournalState::Damaged);
  if (state != quildo::JournalState::Whole) return 0;
  FUZZ_CHECK(quildo::EncodeJournal(journal) == bytes);
  const int fd = MemoryFile(bytes);
  quildo::os::File file;
  if (file.Open("/proc/self/fd/" + std::to_string(fd), quildo::os::FileAccess::ReadOnly) == 0) {
    const quildo::JournalFit fit = quildo::CheckJournalFits(file, journal);
    (void)quildo::DescribeJournalFit(journal, fit);
    (void)quildo::DescribeJournal(journal);
  }
  ::close(fd);
  return 0;
}
