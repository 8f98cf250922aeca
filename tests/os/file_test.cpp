#include "os/file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "os/cp932.h"
#include "support/temp_dir.h"

namespace quildo::os {
namespace {

TEST(File, NeverCreatesAFile) {
  test::TempDir dir;
  File file;
  EXPECT_EQ(file.Open(dir.File("missing.dic"), FileAccess::ReadWrite), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing.dic")));
  // The system would open a directory for reading, so Open has to look at what it got and refuse
  // it.
  EXPECT_EQ(file.Open(dir.path(), FileAccess::ReadOnly), EISDIR);
  test::WriteBytes(dir.File("a"), "x");
  // Passed on as a C string this path would end at the zero and open "a", which exists. EINVAL
  // shows that the whole string is looked at.
  EXPECT_EQ(file.Open(dir.File("a") + std::string("\0b", 2), FileAccess::ReadOnly), EINVAL);
}

// A writer is held open on the FIFO, so that even an open that waits for
// one returns; that the open never waits is tested on quildo-tool itself.
TEST(File, RefusesWhatIsNoRegularFileUnlessAnyKindIsAsked) {
  test::TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // On Linux, O_RDWR opens a FIFO without a partner; a write-only open with O_NONBLOCK would fail
  // while nobody reads.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  const std::string socketPath = dir.File("socket");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a short fixed array: a long temporary directory stops the test here, before the
  // copy could run past it.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  // bind alone puts the socket into the directory; nothing connects, so there is no listen.
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string path;
    RefusedKind kind;
    std::string reason;
  };
  const Case cases[] = {
      {fifo, RefusedKind::Fifo, "a FIFO (named pipe), not a regular file"},
      {"/dev/null", RefusedKind::CharacterDevice, "a character device, not a regular file"},
      {socketPath, RefusedKind::Socket, "a socket, not a regular file"},
  };
  for (const Case& c : cases) {
    File file;
    const int error = file.Open(c.path, FileAccess::ReadOnly);
    EXPECT_EQ(error, static_cast<int>(c.kind)) << c.path;
    EXPECT_TRUE(IsRefusedKind(error)) << c.path;
    EXPECT_EQ(DescribeOpenError(error), c.reason);
    EXPECT_FALSE(file.IsOpen());
  }
  File stream;
  // The FIFO refused above opens once any kind is asked for, so the refusal comes from the kind
  // and not from the path.
  EXPECT_EQ(stream.Open(fifo, FileAccess::ReadOnly, FileKinds::Any), 0);
  EXPECT_EQ(DescribeOpenError(ENOENT), std::strerror(ENOENT));
  ::close(listener);
  ::close(writer);
}

TEST(File, PositionedReadsStopAtTheEndOfFile) {
  test::TempDir dir;
  test::WriteBytes(dir.File("f"), "0123456789");
  File file;
  ASSERT_EQ(file.Open(dir.File("f"), FileAccess::ReadOnly), 0);
  char buffer[8] = {};
  // From offset 6 the ten-byte file has 4 bytes left for a buffer of 8.
  IoResult r = file.ReadAt(6, buffer, sizeof buffer);
  EXPECT_EQ(r.bytes, 4u);
  EXPECT_EQ(r.error, 0);
  EXPECT_FALSE(r.Complete(sizeof buffer));
  EXPECT_EQ(std::string(buffer, 4), "6789");
  r = file.ReadAt(100, buffer, sizeof buffer);
  EXPECT_EQ(r.bytes, 0u);
}

TEST(File, ReadOnlyRefusesWritesAndReadWriteWritesInPlace) {
  test::TempDir dir;
  test::WriteBytes(dir.File("f"), "abcdef");
  File reader;
  ASSERT_EQ(reader.Open(dir.File("f"), FileAccess::ReadOnly), 0);
  // The open succeeds and the refusal shows only in the result of the write.
  EXPECT_NE(reader.WriteAt(0, "x", 1).error, 0);
  File writer;
  ASSERT_EQ(writer.Open(dir.File("f"), FileAccess::ReadWrite), 0);
  EXPECT_TRUE(writer.WriteAt(2, "XY", 2).Complete(2));
  EXPECT_TRUE(writer.WriteAt(8, "Z", 1).Complete(1));  // past the end: the file grows
  EXPECT_EQ(writer.SyncData(), 0);
  // The write at 8 skipped bytes 6 and 7 of a six-byte file; the gap reads as zeros.
  EXPECT_EQ(test::ReadBytes(dir.File("f")), std::string("abXYef\0\0Z", 9));
}

TEST(Cp932, ConvertsBothWaysAndRefusesWhatItCannotHold) {
  const auto bytes = Cp932FromUtf8("ネコ");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, "\x83\x6c\x83\x52");
  EXPECT_EQ(Utf8FromCp932(*bytes).value(), "ネコ");
  Cp932Refusal refusal;
  EXPECT_FALSE(Cp932FromUtf8("ab\xF0\x9F\x98\x80", &refusal).has_value());  // an emoji
  EXPECT_EQ(refusal.At, 2u);
  ASSERT_TRUE(refusal.Character.has_value());
  EXPECT_EQ(refusal.Character->CodePoint, 0x1F600u);
  EXPECT_EQ(refusal.Character->Length, 4u);
  EXPECT_FALSE(Cp932FromUtf8("a\xFF"
                             "b",
                             &refusal)
                   .has_value());  // no UTF-8 at all
  EXPECT_EQ(refusal.At, 1u);
  EXPECT_FALSE(refusal.Character.has_value());
  EXPECT_EQ(Utf8FromCp932Escaped("a\x83\x6c\x81"), "aネ\\x81");
}

// A process that converts many texts converts them through a table made
// once: it must give what the system's converter gives, escapes included.
TEST(Cp932, ManyConversionsGiveWhatTheFirstGave) {
  const std::string texts[] = {"a\x83\x6c\x81", "\x83\x5c\x82\xA0",         "\xB6\xDE\xFF\x80",
                               "\x81",          "\x87\x40\x81\x7F\xEF\x40", "\x88\x9F\xFC\xFC"};
  std::vector<std::string> first;
  for (const std::string& text : texts) first.push_back(Utf8FromCp932Escaped(text));
  EXPECT_EQ(first[0], "aネ\\x81");
  EXPECT_EQ(first[3], "\\x81");
  for (int round = 0; round < 100; ++round) {
    for (std::size_t k = 0; k < std::size(texts); ++k) ASSERT_EQ(Utf8FromCp932Escaped(texts[k]), first[k]) << k;
  }
}

}  // namespace
}  // namespace quildo::os
