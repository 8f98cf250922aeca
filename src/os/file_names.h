#pragma once

// Names of files as the file system resolves them, and moves of one name
// to another that never replace a file.

#include <string>

namespace quildo::os {

// The name at the end of path's chain of symbolic links (relative links
// read from the folder that holds them), path itself when it is no link.
// It may name nothing: the link dangles, or there is no link at all. 0, or
// the errno of a link that could not be read (ELOOP past 40 links).
[[nodiscard]] int EndOfLinks(const std::string& path, std::string& end);

// The file a name stands for, for files kept beside it: the end of its
// links when that names a file (a folder reached through a link is the
// same folder whichever name reached it, so only the links at the end
// matter), else path itself (a dangling link, or a /proc/self/fd link to
// an open file without a name).
std::string ResolvedPath(const std::string& path);

// Gives the file at from the name to, in the same folder, unless a file is
// there already (EEXIST), and flushes the folder; 0 or errno.
[[nodiscard]] int MoveAside(const std::string& from, const std::string& to);

}  // namespace quildo::os
