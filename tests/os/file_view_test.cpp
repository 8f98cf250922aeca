#include "os/file_view.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace quildo::os {
namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// Another program cutting the file under the view: the pages past its new
// end read as zeros instead of ending the program, those before keep their
// bytes, and the view says it was cut.
TEST(FileView, PagesCutFromTheFileReadAsZeros) {
  test::TempDir dir;
  test::WriteBytes(dir.File("f"), std::string(kPage, 'a') + std::string(2 * kPage, 'b'));
  File file;
  ASSERT_EQ(file.Open(dir.File("f"), FileAccess::ReadWrite), 0);
  FileView view;
  ASSERT_TRUE(view.Map(file, 3 * kPage));
  ASSERT_EQ(view.Bytes().size(), 3 * kPage);
  EXPECT_EQ(view.Bytes()[2 * kPage], 'b');
  EXPECT_FALSE(view.Cut());

  ASSERT_EQ(file.Truncate(kPage / 2), 0);
  const volatile std::uint8_t* bytes = view.Bytes().data();
  EXPECT_EQ(bytes[2 * kPage + 1], 0);
  EXPECT_TRUE(view.Cut());
  EXPECT_EQ(bytes[3 * kPage - 1], 0);
  EXPECT_EQ(bytes[kPage / 4], 'a');  // still in the file

  view.Unmap();
  EXPECT_TRUE(view.Bytes().empty());
  EXPECT_FALSE(view.Map(file, 0));
}

}  // namespace
}  // namespace quildo::os
