#include "tools/quildo_tool/served_databases.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "tools/quildo_tool/operands.h"
#include "tools/quildo_tool/part_names.h"

namespace quildo::tool {
namespace {

// The same file however it is named, so that a part named on the command
// line beside its first file is known as one already read.
std::string FileKey(const std::string& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::canonical(path, error);
  return error ? path : canonical.string();
}

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool CanStandInAtom(unsigned char c) { return c > ' ' && c != '"' && c != '\'' && c != '\\' && c != 0x7F; }

// "*" and "!" stand for all databases; a name may not be one of them.
bool Reserved(const std::string& name) {
  return name.empty() || (name.size() == 1 && (name[0] == '*' || name[0] == '!'));
}

std::string UniqueName(const std::string& name, std::set<std::string>& taken) {
  std::string unique = name;
  for (int k = 2; taken.contains(unique); ++k) unique = name + "." + std::to_string(k);
  taken.insert(unique);
  return unique;
}

}  // namespace

std::string DatabaseName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) name.resize(dot);
  for (char& c : name) {
    if (!CanStandInAtom(static_cast<unsigned char>(c))) c = '_';
  }
  return Reserved(name) ? "_" + name : name;
}

std::vector<serve::DatabaseFiles> OpenServedDatabases(std::span<const std::string> paths, const Terminal& terminal) {
  std::vector<serve::DatabaseFiles> databases;
  std::set<std::string> read;
  std::set<std::string> names;
  for (const std::string& path : paths) {
    if (read.contains(FileKey(path))) continue;
    serve::DatabaseFiles files;
    for (const std::string& part : PartNames(path, kMaxImportFiles)) {
      if (part != path && !Exists(part)) break;
      read.insert(FileKey(part));
      auto dict = std::make_unique<Dictionary>();
      if (!OpenDictionaryOperand(part, terminal, *dict)) continue;
      files.Parts.push_back(std::move(dict));
    }
    if (files.Parts.empty()) continue;
    files.Name = UniqueName(DatabaseName(path), names);
    databases.push_back(std::move(files));
  }
  return databases;
}

}  // namespace quildo::tool
