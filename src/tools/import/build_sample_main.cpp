// build-sample-dictionary TSV OUTPUT [--block-size B]
//
// Turns a readable UTF-8 source into a dictionary file at build time. Any
// line that cannot be taken fails the build, naming the line.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "dict/builder.h"
#include "os/file.h"
#include "os/named_file.h"
#include "tools/import/tsv_reader.h"

namespace {

using namespace quildo;

constexpr const char* kProgram = "build-sample-dictionary";
// 64 MiB, or 67,108,864 bytes, handed to ReadWholeFile as its limit.
constexpr std::size_t kMaxSourceBytes = 64 * 1024 * 1024;
constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

struct Arguments {
  std::string Source;
  std::string Output;
  // Taken from the builder's own options, so the default without --block-size follows the
  // builder's.
  std::size_t BlockSize = BuildOptions{}.BlockSize;
};

// The whole word must be digits: "4096k" fails because the parse ends at the "k", and a sign fails
// because from_chars takes no "+" and no "-" for an unsigned type. No range is checked here beyond
// what size_t holds.
bool ParseSize(std::string_view text, std::size_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseArguments(int argc, char** argv, Arguments& args) {
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The option may stand before, between or after the two paths. Its value is skipped by the
    // extra increment, so it is not taken for a path.
    if (arg == "--block-size") {
      if (i + 1 >= argc || !ParseSize(argv[i + 1], args.BlockSize)) return false;
      ++i;
    } else if (positional == 0) {
      args.Source = arg;
      ++positional;
    } else if (positional == 1) {
      args.Output = arg;
      ++positional;
    } else {
      return false;
    }
  }
  // Two paths are required; a third has already failed above.
  return positional == 2;
}

void Report(const std::string& where, const std::string& reason) {
  std::fprintf(stderr, "%s: %s: %s\n", kProgram, where.c_str(), reason.c_str());
}

// Gives "words.tsv:12", the usual form in which compilers name a line.
std::string At(const std::string& source, std::size_t line) { return source + ":" + std::to_string(line); }

int Run(const Arguments& args) {
  std::string source;
  if (const int error = os::ReadWholeFile(args.Source, kMaxSourceBytes, source); error != 0) {
    Report(args.Source, std::strerror(error));
    return kExitProblem;
  }
  const tsv::TsvContents contents = tsv::ReadTsv(source, tsv::SourceEncoding::Utf8);
  for (const tsv::TsvProblem& problem : contents.Problems) {
    Report(At(args.Source, problem.Line), tsv::DescribeProblem(problem));
  }
  if (!contents.Problems.empty()) return kExitProblem;

  BuildOptions options;
  options.BlockSize = args.BlockSize;
  // The samples are there to be tried, editing included: the index room of
  // a file that quildo-tool makes.
  options.MinIndexSize = kRoomyIndexSize;
  const BuildResult built = BuildDictionary(tsv::BuildEntries(contents.Entries), options);
  if (!built.Ok()) {
    Report(built.Entry ? At(args.Source, contents.Entries[*built.Entry].Line) : args.Source, built.Message);
    return kExitProblem;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(built.Bytes.data()), built.Bytes.size());
  if (const int error = os::ReplaceNamedFile(args.Output, bytes); error != 0) {
    Report(args.Output, std::strerror(error));
    return kExitProblem;
  }
  std::printf("%s: %zu entries in %u blocks\n", args.Output.c_str(), contents.Entries.size(),
              static_cast<unsigned>(built.BlockCount));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments(argc, argv, args)) {
    std::fprintf(stderr, "usage: %s TSV OUTPUT [--block-size B]\n", kProgram);
    // Bad usage exits with 2 and a failed build with 1, so a build script can tell them apart.
    return kExitUsage;
  }
  return Run(args);
}
