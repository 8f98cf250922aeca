// Reads the input as the files of a source of one of the kinds import
// takes (a dictd index with a plain or dictzip definitions file, a StarDict
// dictionary, a TSV file), as import reads them, and lays out the first file
// of the dictionary from what was read: the readers must never read outside
// what they were given, and the file they give must pass the checker.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dict/builder.h"
#include "dict/check.h"
#include "dict/dictionary.h"
#include "fuzz_check.h"
#include "tools/import/dictd_source.h"
#include "tools/import/source_input.h"
#include "tools/import/stardict_source.h"
#include "tools/import/tsv_source.h"
#include "tools/import/write_all.h"

namespace {

using namespace quildo;

// Separates the parts of the input that become the source's files.
constexpr char kPartMark = '\x1E';
constexpr std::size_t kMaxParts = 4;

// Never destroyed, so that the removal at exit still has the name.
const std::string& Folder() {
  static const std::string* folder = [] {
    char name[] = "/tmp/quildo-fuzz-sources-XXXXXX";
    FUZZ_CHECK(mkdtemp(name) != nullptr);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return new std::string(name);
  }();
  return *folder;
}

std::string File(const char* name) { return Folder() + "/" + name; }

void Write(const char* name, std::string_view bytes) {
  const std::string path = File(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  if (!bytes.empty()) FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  FUZZ_CHECK(std::fclose(f) == 0);
}

std::vector<std::string_view> Parts(std::string_view input) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < kMaxParts) {
    const std::size_t mark = input.find(kPartMark);
    if (mark == std::string_view::npos) break;
    parts.push_back(input.substr(0, mark));
    input.remove_prefix(mark + 1);
  }
  parts.push_back(input);
  parts.resize(kMaxParts);
  return parts;
}

void ReadSource(unsigned kind, const std::vector<std::string_view>& parts, sources::ImportedEntries& entries) {
  switch (kind) {
    case 0:
    case 1:
      Write("d.index", parts[0]);
      Write(kind == 0 ? "d.dict" : "d.dict.dz", parts[1]);
      sources::ReadDictdSource(File("d.index"), entries);
      return;
    case 2:
    case 3:
      Write("s.ifo", "StarDict's dict ifo file\n" + std::string(parts[0]));
      Write(kind == 2 ? "s.idx" : "s.idx.gz", parts[1]);
      Write(kind == 2 ? "s.dict" : "s.dict.dz", parts[2]);
      if (!parts[3].empty()) Write("s.syn", parts[3]);
      sources::ReadStarDictSource(File("s.ifo"), entries);
      return;
    default: {
      Write("t.tsv", parts[0]);
      sources::SourceInput input;
      FUZZ_CHECK(input.Open(File("t.tsv")) == 0);
      sources::ReadTsvSource(input, "t.tsv", tsv::SourceEncoding::Utf8, entries);
    }
  }
}

void CheckFirstFile(const sources::ImportedEntries& entries) {
  SplitOptions options;
  options.Layout.BlockSize = 256;
  options.BlockSizes = {64, 256};
  options.MaxFiles = 8;
  const SplitBuild build = SplitBuild::Plan(entries.Entries, options);
  if (!build.Ok() || build.FileCount() == 0) return;
  const BuildResult file = build.LayOutFile(0);
  FUZZ_CHECK(file.EntryCount == build.EntriesInFile(0));
  Write("out.dic", std::string_view(reinterpret_cast<const char*>(file.Bytes.data()), file.Bytes.size()));
  Dictionary dict;
  dict.Init(Text(File("out.dic")));
  FUZZ_CHECK(dict.Status().Ok());
  FUZZ_CHECK(CheckDictionary(dict).Ok());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directory(Folder());
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  sources::ImportedEntries entries;
  ReadSource(data[0] % 5, Parts(input), entries);
  FUZZ_CHECK(entries.Positions.size() == entries.Entries.size());
  CheckFirstFile(entries);
  return 0;
}
