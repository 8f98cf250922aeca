#include "app/system_dictionaries.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dict/builder.h"
#include "os/cp932.h"
#include "os/environment.h"
#include "os/paths.h"
#include "tools/import/create_file.h"
#include "tools/import/dictd_source.h"
#include "tools/import/stardict_source.h"

namespace quildo::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDataHomeVariable = "XDG_DATA_HOME";
constexpr const char* kDataDirsVariable = "XDG_DATA_DIRS";
constexpr std::string_view kDefaultDataHome = "/.local/share";  // below the home folder
constexpr std::string_view kDefaultDataDirs = "/usr/local/share:/usr/share";
constexpr std::string_view kOwnFolderName = "quildo";
constexpr std::string_view kUserStarDictFolder = "/.stardict/dic";  // below the home folder
// Below the program's folder: an install's data, then a build's samples.
constexpr std::string_view kBundledFolders[] = {"../share/quildo", "../samples"};
constexpr std::string_view kDictionaryExtension = ".dic";
constexpr std::string_view kDictdExtension = ".index";
constexpr std::string_view kStarDictExtension = ".ifo";
// The smallest block size at which every entry fits one file is taken.
const std::vector<std::size_t> kBlockSizes = {1024, 2048, 4096, 8192};

std::vector<std::string> SplitFolders(const std::string& list) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    std::string folder = list.substr(start, end - start);
    // Relative folders are to be ignored, as the XDG base directory rules say.
    if (!folder.empty() && folder.front() == '/') folders.push_back(std::move(folder));
    start = end + 1;
  }
  return folders;
}

std::vector<std::string> DataFolders() {
  const std::string dirs = os::EnvironmentValue(kDataDirsVariable);
  return SplitFolders(dirs.empty() ? std::string(kDefaultDataDirs) : dirs);
}

// The regular files of folder (below it too when deep) whose names end with
// extension, in name order; a folder that cannot be read gives none.
std::vector<fs::path> FilesEndingWith(const fs::path& folder, std::string_view extension, bool deep) {
  std::vector<fs::path> found;
  std::error_code error;
  const auto take = [&](const fs::directory_entry& entry) {
    std::error_code ignored;
    const std::string name = entry.path().filename().string();
    if (name.size() > extension.size() && name.ends_with(extension) && entry.is_regular_file(ignored)) {
      found.push_back(entry.path());
    }
  };
  if (deep) {
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      take(*it);
    }
  } else {
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) take(*it);
  }
  std::sort(found.begin(), found.end());
  return found;
}

void AddFound(std::vector<FoundDictionary>& list, FoundKind kind, const std::vector<fs::path>& files,
              std::string_view extension) {
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    // "bin/../share" named as the folder it is, for the list the user reads.
    list.push_back({kind, file.lexically_normal().string(), name.substr(0, name.size() - extension.size())});
  }
}

// NAME.dic, then NAME-2.dic, NAME-3.dic, ...
std::string PartName(const std::string& folder, const std::string& name, std::size_t part) {
  const std::string suffix = part == 0 ? std::string() : "-" + std::to_string(part + 1);
  return folder + "/" + name + suffix + std::string(kDictionaryExtension);
}

// The parts an earlier import made, in order.
std::vector<std::string> ExistingParts(const std::string& folder, const std::string& name, std::size_t maxFiles) {
  std::vector<std::string> parts;
  for (std::size_t part = 0; part < maxFiles && os::EntryExists(PartName(folder, name, part)); ++part) {
    parts.push_back(PartName(folder, name, part));
  }
  return parts;
}

std::string ReadSource(const FoundDictionary& found, sources::ImportedEntries& entries) {
  if (found.Kind == FoundKind::Dictd) return sources::ReadDictdSource(found.Source, entries);
  return sources::ReadStarDictSource(found.Source, entries);
}

ImportOutcome WriteParts(const SplitBuild& build, const std::string& folder, const std::string& name) {
  ImportOutcome outcome;
  for (std::size_t part = 0; part < build.FileCount(); ++part) {
    const std::string path = PartName(folder, name, part);
    const tsv::CreateFileResult written = tsv::CreateNewFile(path, build.LayOutFile(part).Bytes);
    if (!written.Created) {
      for (const std::string& done : outcome.Files) std::filesystem::remove(done);
      return {{}, path + ": " + std::strerror(written.Error)};
    }
    outcome.Files.push_back(path);
  }
  return outcome;
}

}  // namespace

std::vector<FoundDictionary> FindSystemDictionaries(const Settings& settings) {
  std::vector<FoundDictionary> list;
  if (!settings.HomeDir.empty()) {
    for (const std::string_view below : kBundledFolders) {
      const std::vector<fs::path> samples =
          FilesEndingWith(settings.HomeDir.str() + std::string(below), kDictionaryExtension, false);
      AddFound(list, FoundKind::Bundled, samples, kDictionaryExtension);
      if (!samples.empty()) break;  // an install's samples, or a build's
    }
  }
  for (const std::string& data : DataFolders()) {
    AddFound(list, FoundKind::Dictd, FilesEndingWith(data + "/dictd", kDictdExtension, false), kDictdExtension);
  }
  std::vector<std::string> starDictFolders;
  for (const std::string& data : DataFolders()) starDictFolders.push_back(data + "/stardict/dic");
  if (const std::string home = os::HomeFolder(); !home.empty()) {
    starDictFolders.push_back(home + std::string(kUserStarDictFolder));
  }
  for (const std::string& folder : starDictFolders) {
    AddFound(list, FoundKind::StarDict, FilesEndingWith(folder, kStarDictExtension, true), kStarDictExtension);
  }
  return list;
}

std::string ImportFolder() {
  std::string dataHome = os::EnvironmentValue(kDataHomeVariable);
  if (dataHome.empty() || dataHome.front() != '/') {
    const std::string home = os::HomeFolder();
    if (home.empty()) return {};
    dataHome = home + std::string(kDefaultDataHome);
  }
  if (dataHome.back() != '/') dataHome += '/';
  return dataHome + std::string(kOwnFolderName);
}

ImportOutcome ImportFoundDictionary(const FoundDictionary& found, const std::string& folder, std::size_t maxFiles,
                                    const std::function<void(std::size_t)>& progress) {
  if (found.Kind == FoundKind::Bundled) return {{found.Source}, {}};
  if (std::vector<std::string> earlier = ExistingParts(folder, found.Name, maxFiles); !earlier.empty()) {
    return {std::move(earlier), {}};
  }
  if (const int error = os::Cp932ConverterError(); error != 0) return {{}, std::strerror(error)};
  if (const int error = os::MakeFolders(folder, 0700); error != 0) return {{}, folder + ": " + std::strerror(error)};
  sources::ImportedEntries entries;
  entries.Progress = progress;
  if (std::string problem = ReadSource(found, entries); !problem.empty()) return {{}, problem};
  SplitOptions options;
  options.Layout.MinIndexSize = kRoomyIndexSize;
  options.BlockSizes = kBlockSizes;
  options.MaxFiles = std::max<std::size_t>(maxFiles, 1);
  const SplitBuild build = SplitBuild::Plan(entries.Entries, options);
  if (!build.Ok()) return {{}, found.Source + ": " + build.Message()};
  if (build.FileCount() == 0) return {{}, found.Source + ": no entry could be imported"};
  return WriteParts(build, folder, found.Name);
}

}  // namespace quildo::app
