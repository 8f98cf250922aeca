#pragma once

#include <string>
#include <string_view>

namespace quildo::os {

// Gives the file that path names exactly bytes, the way a user saving over
// a name expects, whatever the name is:
// - a regular file gets them through a temporary file beside it, flushed and
//   renamed over it, the folder flushed after, so that the name holds the old
//   contents or all of the new; the new file keeps the old one's permissions
//   and, where the process may give it, its owner;
// - a name that holds nothing is made the same way, with 0644 less the umask;
// - a symbolic link is followed to the end of its chain, relative links from
//   the folder that holds them, and the file there is replaced (or made, when
//   the link dangles), so that the links stay links;
// - a FIFO, a device or anything else that is no regular file is opened and
//   written as it is, as `cat > path` writes it: no temporary file, no rename;
// - a folder is refused with EISDIR.
// Returns 0 or the errno of the step that failed. Until the rename, a failure
// leaves the file as it was and removes the temporary file.
[[nodiscard]] int ReplaceNamedFile(const std::string& path, std::string_view bytes);

}  // namespace quildo::os
