// Opens arbitrary bytes as a dictionary file and runs look-ups, iteration
// across blocks, example fetches and a translation search on it.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dict/dictionary.h"

namespace {

using quildo::Dictionary;
using quildo::EntryCursor;
using quildo::ResultEntry;
using quildo::Text;

// The dictionary reads a file by name; an in-memory file keeps the fuzzer
// off the disk.
const std::string& InputPath() {
  static const std::string path = [] {
    const int fd = memfd_create("fuzz-dictionary", 0);
    if (fd < 0) std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
  const int fd = std::atoi(InputPath().c_str() + std::string("/proc/self/fd/").size());
  if (ftruncate(fd, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
}

void ListAndFetch(Dictionary& d, const Text& key, EntryCursor& saved, int count) {
  d.Lookup(key, saved);
  ResultEntry e;
  bool found = true;
  for (int i = 0; i < count && found; ++i) {
    d.Next(e, found);
    if (found && e.ExtType != 0) d.FetchExample(e);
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

  EntryCursor carried;
  Dictionary::InitCursor(carried);
  for (const Text& key : KeysFor(d, data, size)) {
    EntryCursor cold;
    Dictionary::InitCursor(cold);
    ListAndFetch(d, key, cold, 6);
    ListAndFetch(d, key, carried, 6);
  }

  // Every Next moves forward, so a walk of the whole dictionary ends.
  EntryCursor start;
  Dictionary::InitCursor(start);
  ListAndFetch(d, Text(), start, 1 << 20);

  quildo::HitList hits;
  d.SearchTranslations(size > 2 ? Text(data + size / 2, 2) : Text("a"), hits, quildo::ScanPause::None);
  return 0;
}
