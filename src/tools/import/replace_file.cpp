/*
 * Replaces a file by way of a temporary one beside it, as a rename within one directory swaps the
 * contents in a single step.
 */
#include "tools/import/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "tools/import/write_all.h"

namespace quildo::tsv {

namespace {

int WriteNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  // Has to succeed before the rename, or a crash could leave path naming a file whose data never
  // reached the disk.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // An earlier error is kept, as it is the cause to report.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

int ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  int error = WriteNewFile(temporary, bytes);
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

}  // namespace quildo::tsv
