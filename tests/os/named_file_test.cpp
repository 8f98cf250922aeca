#include "os/named_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace quildo::os {
namespace {

// /proc/self/fd/N of a file whose name is gone is a link the kernel
// follows, though its text ("... (deleted)") names no file.
TEST(NamedFile, ADescriptorsLinkWithNoNameBehindItIsWrittenThrough) {
  test::TempDir dir;
  const std::string gone = dir.File("gone");
  const int fd = ::open(gone.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "old text", 8), 8);
  ASSERT_EQ(::unlink(gone.c_str()), 0);
  EXPECT_EQ(ReplaceNamedFile("/proc/self/fd/" + std::to_string(fd), "new"), 0);
  char read[16] = {};
  EXPECT_EQ(::pread(fd, read, sizeof read, 0), 3);
  EXPECT_EQ(std::string(read), "new");
  ::close(fd);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The temporary file beside it cannot take the whole name and more.
TEST(NamedFile, ANameOfTheLongestLengthIsReplaced) {
  test::TempDir dir;
  const std::string longest = dir.File(std::string(NAME_MAX, 'n'));
  test::WriteBytes(longest, "old");
  EXPECT_EQ(ReplaceNamedFile(longest, "new"), 0);
  EXPECT_EQ(test::ReadBytes(longest), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace quildo::os
