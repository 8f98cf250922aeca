#pragma once

// Names of files as the file system resolves them, and moves of one name
// to another that never replace a file.

#include <string>

namespace quildo::os {

// The path with the symbolic links at its end followed to the file they
// name, so that files kept beside a file lie beside the file itself and
// not beside a link to it; a link to no existing name is not followed.
std::string ResolvedPath(const std::string& path);

// Gives the file at from the name to, in the same folder, unless a file is
// there already (EEXIST), and flushes the folder; 0 or errno.
[[nodiscard]] int MoveAside(const std::string& from, const std::string& to);

}  // namespace quildo::os
