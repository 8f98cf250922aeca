/*
 * Loops over write and advances by the count each call reports; an empty buffer makes no call and
 * gives 0.
 */
#include "tools/import/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace quildo::tsv {

int WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace quildo::tsv
