#include "os/file_mapping.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace quildo::os {
namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// A file of pages pages, each page filled with its number plus one.
std::string PagesOf(std::size_t pages) {
  std::string bytes;
  for (std::size_t p = 0; p < pages; ++p) bytes.append(kPage, static_cast<char>(p + 1));
  return bytes;
}

struct MappedFile {
  explicit MappedFile(std::size_t pages) {
    test::WriteBytes(dir.File("f"), PagesOf(pages));
    EXPECT_EQ(file.Open(dir.File("f"), FileAccess::ReadWrite), 0);
    EXPECT_TRUE(mapping.Map(file, pages * kPage, MappingAdvice::Random));
  }
  test::TempDir dir;
  File file;
  FileMapping mapping;
};

TEST(FileMapping, HoldsTheFileAndOnlyItsMappedRange) {
  MappedFile f(3);
  ASSERT_TRUE(f.mapping.Mapped());
  EXPECT_EQ(f.mapping.Length(), 3 * kPage);
  std::string page(kPage, 'x');
  EXPECT_TRUE(f.mapping.CopyOut(2 * kPage, page.data(), kPage));
  EXPECT_EQ(page, std::string(kPage, '\3'));
  char copy[4] = {};
  EXPECT_TRUE(f.mapping.CopyOut(kPage - 2, copy, sizeof copy));
  EXPECT_EQ(std::string(copy, 4), std::string("\1\1\2\2"));
  EXPECT_FALSE(f.mapping.CopyOut(3 * kPage - 2, copy, sizeof copy));
  EXPECT_FALSE(f.mapping.CopyOut(3 * kPage + 1, copy, 0));
  EXPECT_FALSE(f.mapping.CopyOut(~std::uint64_t{0}, copy, 2));
  EXPECT_EQ(f.mapping.Advise(MappingAdvice::Sequential), 0);

  // Writes through the file show through the shared mapping.
  ASSERT_TRUE(f.file.WriteAt(kPage, "xy", 2).Complete(2));
  EXPECT_TRUE(f.mapping.CopyOut(kPage, copy, 2));
  EXPECT_EQ(std::string(copy, 2), "xy");
}

TEST(FileMapping, MovesAndUnmaps) {
  MappedFile f(1);
  FileMapping moved(std::move(f.mapping));
  EXPECT_FALSE(f.mapping.Mapped());
  ASSERT_TRUE(moved.Mapped());
  char byte = 0;
  EXPECT_TRUE(moved.CopyOut(0, &byte, 1));
  EXPECT_EQ(byte, 1);
  FileMapping other;
  other = std::move(moved);
  EXPECT_TRUE(other.CopyOut(kPage - 1, &byte, 1));
  other.Unmap();
  EXPECT_FALSE(other.Mapped());
  EXPECT_FALSE(other.CopyOut(0, &byte, 1));
  EXPECT_EQ(other.Advise(MappingAdvice::Random), EBADF);
}

TEST(FileMapping, MapsNothingWithoutAFileOrBytes) {
  MappedFile f(1);
  FileMapping mapping;
  EXPECT_FALSE(mapping.Map(f.file, 0, MappingAdvice::Random));
  File closed;
  EXPECT_FALSE(mapping.Map(closed, kPage, MappingAdvice::Random));
  EXPECT_FALSE(mapping.Mapped());
}

// Another program shortening the file: a copy from the pages past its new
// end fails instead of ending the program, puts nothing of them (no zeros
// either) into the buffer, and the mapping says it was cut; a copy that
// starts in the file and runs into them fails the same.
TEST(FileMapping, ACopyThatMeetsAPageCutFromTheFileFails) {
  for (const std::size_t from : {3 * kPage, kPage / 2}) {
    SCOPED_TRACE(from);
    MappedFile f(4);
    EXPECT_FALSE(f.mapping.Cut());
    ASSERT_EQ(f.file.Truncate(2 * kPage), 0);
    std::string copy(2 * kPage, 'x');
    EXPECT_FALSE(f.mapping.CopyOut(from, copy.data(), std::min(copy.size(), 4 * kPage - from)));
    EXPECT_TRUE(f.mapping.Cut());
    EXPECT_EQ(copy.find('\0'), std::string::npos);
    // A cut mapping copies nothing more, even of bytes still in the file.
    EXPECT_FALSE(f.mapping.CopyOut(0, copy.data(), 1));
    // The next mapping of the file, in the same slot or another, is whole.
    f.mapping.Unmap();
    ASSERT_TRUE(f.mapping.Map(f.file, 2 * kPage, MappingAdvice::Random));
    EXPECT_FALSE(f.mapping.Cut());
    EXPECT_TRUE(f.mapping.CopyOut(kPage, copy.data(), 2));
    EXPECT_EQ(copy.substr(0, 2), "\2\2");
  }
}

// A bus error outside every mapping of ours still ends the program, or
// reaches the handler that was there before.
class FileMappingDeath : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Cuts the file under a mapping of ours and one made without us; copies
// from the cut page of ours (handled: the copy fails), then reads that of
// the other.
void ReadAForeignCutPage(const std::string& path) {
  File file;
  if (file.Open(path, FileAccess::ReadWrite) != 0) _exit(3);
  FileMapping ours;  // the handler is installed
  if (!ours.Map(file, 2 * kPage, MappingAdvice::Random)) _exit(4);
  void* foreign = ::mmap(nullptr, 2 * kPage, PROT_READ, MAP_SHARED, ::open(path.c_str(), O_RDONLY), 0);
  if (foreign == MAP_FAILED || file.Truncate(0) != 0) _exit(5);
  char mine = 0;
  if (ours.CopyOut(kPage, &mine, 1) || !ours.Cut()) _exit(6);
  const volatile std::uint8_t* byte = static_cast<const std::uint8_t*>(foreign) + kPage;
  (void)*byte;
  _exit(0);
}

TEST_F(FileMappingDeath, AForeignBusErrorStillEndsTheProgram) {
  test::TempDir dir;
  test::WriteBytes(dir.File("f"), PagesOf(2));
  EXPECT_DEATH(ReadAForeignCutPage(dir.File("f")), "");
}

void ExitFromHandler(int) { _exit(42); }

TEST_F(FileMappingDeath, AForeignBusErrorReachesTheHandlerBefore) {
  test::TempDir dir;
  test::WriteBytes(dir.File("f"), PagesOf(2));
  const auto run = [&dir] {
    struct sigaction before {};
    before.sa_handler = ExitFromHandler;
    sigemptyset(&before.sa_mask);
    ::sigaction(SIGBUS, &before, nullptr);
    ReadAForeignCutPage(dir.File("f"));
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(42), "");
}

}  // namespace
}  // namespace quildo::os
