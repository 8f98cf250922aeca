/*
 * Chooses an import format either from a word the user gave or from the path's suffix, looking at
 * the file system only when a definitions file's name leaves the choice open.
 */
#include "tools/quildo_tool/source_kind.h"

#include <array>

#include "tools/import/source_input.h"

namespace quildo::tool {

using sources::PathExists;

namespace {

// The name without the suffix of a definitions file, or nothing.
std::optional<std::string> DefinitionsBase(const std::string& path) {
  for (const std::string_view suffix : {std::string_view(".dict.dz"), std::string_view(".dict")}) {
    if (path.ends_with(suffix)) return path.substr(0, path.size() - suffix.size());
  }
  return std::nullopt;
}

}  // namespace

std::optional<SourceKind> SourceKindNamed(std::string_view name) {
  if (name == "tsv") return SourceKind::Tsv;
  if (name == "dictd") return SourceKind::Dictd;
  if (name == "stardict") return SourceKind::StarDict;
  return std::nullopt;
}

SourceKind SourceKindOf(const std::string& path) {
  if (path.ends_with(".ifo")) return SourceKind::StarDict;
  if (path.ends_with(".index")) return SourceKind::Dictd;
  // For words.dict.dz the base is words: words.index is tried before words.ifo, so dictd wins when
  // both exist. With neither beside it, the file counts as TSV.
  if (const std::optional<std::string> base = DefinitionsBase(path)) {
    if (PathExists(*base + ".index")) return SourceKind::Dictd;
    if (PathExists(*base + ".ifo")) return SourceKind::StarDict;
  }
  return SourceKind::Tsv;
}

}  // namespace quildo::tool
