// quildo-tool add, delete and modify on a file with one damaged block, run
// as a user runs them: an edit that reads or writes that block is refused
// with the fault as check words it and leaves the file as it was; edits in
// the sound blocks around it go on.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using test::PackEntries;
using test::RunTool;
using test::ToolRun;
using test::WordEntry;

constexpr std::uint16_t kBlockSize = 128;

// block 0: apple | block 1 (damaged): cherry date elder | block 2: fig grape
const std::vector<WordEntry> kFirst = {{"apple", "ringo", ""}};
const std::vector<WordEntry> kMiddle = {
    {"cherry", "sakuranbo", ""}, {"date", "natsume", ""}, {"elder", "niwatoko", ""}};
const std::vector<WordEntry> kLast = {{"fig", "ichijiku", ""}, {"grape", "budou", ""}};

std::string FileWithMiddleBlock(const std::string& middle) {
  test::DictImage image(0x0100, kBlockSize, 64);
  image.AddIndexEntry(0, "apple");
  image.AddIndexEntry(1, "cherry");
  image.AddIndexEntry(2, "fig");
  image.SetBlock(0, PackEntries(kFirst));
  image.SetBlock(1, middle);
  image.SetBlock(2, PackEntries(kLast));
  image.SetEntryCount(6);
  return image.Bytes();
}

struct Damage {
  const char* name;
  std::string middle;  // block 1's bytes
  const char* fault;   // what check says of it
};

std::vector<Damage> Damages() {
  const std::size_t dateAt = test::EncodeEntry(0, "cherry", "sakuranbo").size();
  std::string lengthFFFF = PackEntries(kMiddle);
  lengthFFFF[dateAt] = '\xFF';
  lengthFFFF[dateAt + 1] = '\xFF';
  return {
      {"entry length 0xFFFF", lengthFFFF, "byte 21: the entry's length 65535 runs past the end of the block"},
      {"zeroed block", std::string(kBlockSize, '\0'), "byte 1: the block is in the index but holds no entries"},
      {"stray byte after the end mark", PackEntries(kMiddle) + "\x07", "byte 57: byte 0x07 after the end mark"},
      {"headwords out of order",
       PackEntries({{"cherry", "sakuranbo", ""}, {"elder", "niwatoko", ""}, {"date", "natsume", ""}}),
       "byte 39: headword \"date\" sorts below the previous headword \"elder\""},
  };
}

TEST(DamagedBlockEdits, EditsOfTheBlockAreRefusedAndEditsAroundItGoOn) {
  const test::TempDir dir;
  const std::string path = dir.File("words.dic");
  // Each reads block 1: "dog" and "date" belong in it; taking "apple"
  // out empties block 0, so that "apple" would go into block 1 again.
  const std::vector<std::vector<std::string>> refused = {{"add", path, "dog", "inu"},
                                                         {"delete", path, "date"},
                                                         {"modify", path, "date", "yashi"},
                                                         {"modify", path, "apple", "ringo!"}};
  // Block 2 only, which block 1 bounds from below.
  const std::vector<std::vector<std::string>> elsewhere = {
      {"add", path, "goose", "gachou"}, {"modify", path, "goose", "gachou!"}, {"delete", path, "grape"}};
  for (const Damage& d : Damages()) {
    const std::string before = FileWithMiddleBlock(d.middle);
    test::WriteBytes(path, before);
    const ToolRun check = RunTool({"check", path});
    ASSERT_EQ(check.exitCode, 1) << d.name;
    ASSERT_NE(check.out.find("block 1 (index position 2), " + std::string(d.fault)), std::string::npos)
        << d.name << ": " << check.out;
    const std::string fault = check.out.substr(0, check.out.find('\n'));
    for (const std::vector<std::string>& edit : refused) {
      const ToolRun r = RunTool(edit);
      EXPECT_EQ(r.exitCode, 1) << d.name << ", " << edit[0];
      EXPECT_EQ(r.out, "") << d.name << ", " << edit[0];
      EXPECT_TRUE(test::IsOneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find("is damaged (" + fault + "); nothing was changed"), std::string::npos)
          << d.name << ", " << edit[0] << ": " << r.err;
      EXPECT_TRUE(test::ReadBytes(path) == before) << d.name << ", " << edit[0];
      EXPECT_EQ(RunTool({"check", path}).out, check.out) << d.name << ", " << edit[0];
    }
    for (const std::vector<std::string>& edit : elsewhere) {
      const ToolRun r = RunTool(edit);
      EXPECT_EQ(r.exitCode, 0) << d.name << ", " << edit[0] << ": " << r.err;
    }
    EXPECT_EQ(RunTool({"lookup", "-n", "3", "fig", path}).out, "*fig ichijiku\n goose gachou!\n") << d.name;
    EXPECT_EQ(RunTool({"check", path}).out, check.out) << d.name;
  }
}

}  // namespace
}  // namespace quildo
