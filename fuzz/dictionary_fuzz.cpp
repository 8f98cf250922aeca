// Opens arbitrary bytes as a dictionary file and runs look-ups, iteration
// across blocks, example fetches and a translation search on it; then the
// checks, and the repair's salvage, whose entries must build a file that
// passes the checker.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dict/builder.h"
#include "dict/check.h"
#include "dict/dictionary.h"
#include "dict/salvage.h"
#include "fuzz_check.h"

namespace {

using quildo::BlockCursor;
using quildo::Dictionary;
using quildo::ResultEntry;
using quildo::Text;

// The dictionary reads a file by name; an in-memory file keeps the fuzzer
// off the disk.
// Takes every hit the translation search gives, so that it scans to the end.
class AllHits final : public quildo::HitSink {
 public:
  bool Take(std::string_view, std::string_view) override { return true; }
  void Skip(std::size_t) override {}
};

std::string MemoryFile(const char* name) {
  const int fd = memfd_create(name, 0);
  if (fd < 0) std::abort();
  return "/proc/self/fd/" + std::to_string(fd);
}

const std::string& InputPath() {
  static const std::string path = MemoryFile("fuzz-dictionary");
  return path;
}

const std::string& RepairedPath() {
  static const std::string path = MemoryFile("fuzz-repaired");
  return path;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = std::atoi(path.c_str() + std::string("/proc/self/fd/").size());
  if (ftruncate(fd, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
}

void WriteInput(const std::uint8_t* data, std::size_t size) { WriteFile(InputPath(), data, size); }

// What repair would write from the file must be sound and hold every
// salvaged entry that the build did not leave out.
void CheckRepair(const Dictionary& d) {
  const quildo::Salvage salvage = quildo::SalvageEntries(d);
  quildo::BuildOptions options;
  options.Overflow = quildo::BuildOverflow::LeaveOut;
  const quildo::BuildResult built = quildo::BuildDictionary(salvage.Entries, options);
  FUZZ_CHECK(built.Ok());
  FUZZ_CHECK(built.EntryCount + built.LeftOut.size() == salvage.Entries.size());
  WriteFile(RepairedPath(), built.Bytes.data(), built.Bytes.size());
  Dictionary repaired;
  repaired.Init(Text(RepairedPath()));
  const quildo::CheckReport report = quildo::CheckDictionary(repaired);
  FUZZ_CHECK(report.Ok());
  FUZZ_CHECK(report.Summary.Entries == built.EntryCount);
}

void ListAndFetch(Dictionary& d, const Text& key, BlockCursor& reader, int count) {
  if (!d.Lookup(key, reader)) return;
  ResultEntry e;
  for (int i = 0; i < count && d.Next(reader, e); ++i) {
    if (e.ExtType != 0) (void)d.FetchExample(reader, e);
  }
}

std::vector<Text> KeysFor(const Dictionary& d, const std::uint8_t* data, std::size_t size) {
  std::vector<Text> keys = {Text(), Text("a"), Text("m"), quildo::HighestWord()};
  for (std::uint16_t i = 1; i <= d.IndexCount() && i <= 16; ++i) {
    Text word = d.IndexAt(i).FirstWord;
    keys.push_back(word);
    word.Append("\x01");
    keys.push_back(word);
  }
  if (size > 8) keys.emplace_back(data + size - 8, 8);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput(data, size);
  Dictionary d;
  d.Init(Text(InputPath()));

  // Readers are large (they hold a block): kept out of the stack.
  auto carried = std::make_unique<BlockCursor>();
  Dictionary::InitCursor(*carried);
  for (const Text& key : KeysFor(d, data, size)) {
    auto cold = std::make_unique<BlockCursor>();
    Dictionary::InitCursor(*cold);
    ListAndFetch(d, key, *cold, 6);
    ListAndFetch(d, key, *carried, 6);
  }

  // Every Next moves forward, so a walk of the whole dictionary ends.
  auto start = std::make_unique<BlockCursor>();
  Dictionary::InitCursor(*start);
  ListAndFetch(d, Text(), *start, 1 << 20);

  AllHits hits;
  d.SearchTranslations(size > 2 ? Text(data + size / 2, 2) : Text("a"), hits, quildo::ScanPause::None);

  // The cheap checks find no fault that the full check passes over.
  const bool indexSound = !quildo::CheckIndex(d).has_value();
  if (quildo::CheckDictionary(d).Ok()) FUZZ_CHECK(indexSound);
  if (d.Status().Ok()) CheckRepair(d);
  return 0;
}
