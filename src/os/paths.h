#pragma once

#include <sys/types.h>
#include <string>

namespace quildo::os {

// Whether anything (a file, a folder, a link, even a dangling one) has this name.
bool EntryExists(const std::string& path);

// Makes every missing folder of path, the last one included, each with the
// given permissions (less the umask). 0 when they all exist afterwards, or
// the errno of the step that failed (ENOTDIR when a part is not a folder).
[[nodiscard]] int MakeFolders(const std::string& path, mode_t mode);

// Everything of path before its last '/' ("" when there is none, "/" for a
// name in the root folder).
std::string ParentFolder(const std::string& path);

}  // namespace quildo::os
