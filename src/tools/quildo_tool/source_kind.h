#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quildo::tool {

enum class SourceKind { Tsv, Dictd, StarDict };

// "tsv", "dictd" or "stardict"; nothing for another name.
std::optional<SourceKind> SourceKindNamed(std::string_view name);

// The kind a source's name tells: NAME.ifo is StarDict's, NAME.index
// dictd's, NAME.dict or NAME.dict.dz either's by the file beside it that
// names its entries; any other name, and standard input, a TSV source.
SourceKind SourceKindOf(const std::string& path);

}  // namespace quildo::tool
