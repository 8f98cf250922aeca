// quildo-tool repair run as a user runs it on damaged files: what it keeps,
// what it reports as lost, and that the new file is sound.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using test::DictImage;
using test::PackEntries;
using test::RunTool;
using test::ToolRun;
using test::WordEntry;

constexpr std::uint16_t kBlock = 64;

std::string IndexEntry(std::uint16_t block, const std::string& word) {
  return std::string{static_cast<char>(block & 0xFF), static_cast<char>(block >> 8)} + word + '\0';
}

// Blocks of 64 bytes keyed as given, holding the entries given.
DictImage Image(const std::vector<std::pair<std::string, std::vector<WordEntry>>>& blocks) {
  DictImage image(0x0100, kBlock, 64);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    image.AddIndexEntry(static_cast<std::uint16_t>(b), blocks[b].first);
    image.SetBlock(static_cast<std::uint16_t>(b), PackEntries(blocks[b].second));
  }
  return image;
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

class Repair : public ::testing::Test {
 protected:
  ToolRun RunRepair(const std::string& bytes) {
    test::WriteBytes(damaged(), bytes);
    return RunTool({"repair", damaged(), repaired()});
  }
  // Every headword and translation of the repaired file, one line each.
  std::string Listing() const { return RunTool({"lookup", "-n", "20", "", repaired()}).out; }
  void ExpectSound() const {
    const ToolRun r = RunTool({"check", repaired()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  }
  std::string damaged() const { return dir_.File("damaged.dic"); }
  std::string repaired() const { return dir_.File("repaired.dic"); }

 private:
  test::TempDir dir_;
};

// A split cut short after the index named the new block: the old block
// still holds the entries that moved, and check rejects the file.
TEST_F(Repair, DropsTheCopiesOfAnInterruptedSplit) {
  const DictImage image = Image({{"a", {{"a", "1", ""}, {"b", "2", "ex"}, {"c", "3", ""}, {"d", "4", ""}}},
                                 {"c", {{"c", "3", ""}, {"d", "4", ""}}},
                                 {"e", {{"e", "5", ""}}}});
  test::WriteBytes(damaged(), image.Bytes());
  const ToolRun check = RunTool({"check", damaged()});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_NE(check.err.find("quildo-tool repair " + damaged() + " NEW"), std::string::npos) << check.err;

  const ToolRun r = RunRepair(image.Bytes());
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Count(r.out, "dropped: block 0 (index position 1)"), 2u) << r.out;
  EXPECT_NE(r.out.find("\"c\" is outside the key range"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("repaired into " + repaired() + ": 5 entries in 1 block; 2 losses listed above"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Listing(), " a 1\n b 2\n c 3\n d 4\n e 5\n");
  EXPECT_EQ(RunTool({"show", "b", repaired()}).out, "[単語]\nb\n[意味]\n2\n[例]\nex\n");
  ExpectSound();
  EXPECT_EQ(test::ReadBytes(damaged()), image.Bytes());  // the damaged file is left alone
}

TEST_F(Repair, KeepsWhatTheFileStillHoldsAndNamesEachLoss) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string listing;
    std::vector<std::string> says;
  };
  const DictImage three = Image({{"a", {{"a", "1", ""}, {"b", "2", ""}}},
                                 {"c", {{"c", "3", ""}, {"d", "4", ""}}},
                                 {"e", {{"e", "5", ""}, {"f", "6", ""}}}});
  const std::string whole = three.Bytes();
  const std::size_t lastBlock = 256 + 64 + 2 * kBlock;
  DictImage repeated = three;
  repeated.SetIndexArea(IndexEntry(0, "a") + IndexEntry(1, "c") + IndexEntry(1, "e"));
  repeated.SetIndexCount(3);
  // Two writers each wrote back their own index: the keys are out of order.
  DictImage disordered = three;
  disordered.SetIndexArea(IndexEntry(0, "a") + IndexEntry(1, "zz") + IndexEntry(2, "e"));
  disordered.SetIndexCount(3);
  const Case cases[] = {
      // The file ends inside the last block's second entry.
      {"cut inside a block",
       whole.substr(0, lastBlock + 10),
       " a 1\n b 2\n c 3\n d 4\n e 5\n",
       {"dropped: block 2 (index position 3), byte 8: the file ends at byte 10 of the block"}},
      {"last block gone",
       whole.substr(0, lastBlock),
       " a 1\n b 2\n c 3\n d 4\n",
       {"dropped: block 2 (index position 3): the file ends before the block"}},
      {"block named twice",
       repeated.Bytes(),
       " a 1\n b 2\n c 3\n d 4\n",
       {"dropped: block 1 (index position 3): the block was read already"}},
      {"keys out of order",
       disordered.Bytes(),
       " a 1\n b 2\n c 3\n d 4\n e 5\n f 6\n",
       {"2 entries out of order put in place"}},
  };
  // Before the repair, a look-up reads the file cut short as the window
  // does, and says that it is damaged as the window's start-up notice does.
  test::WriteBytes(damaged(), whole.substr(0, lastBlock));
  const ToolRun lookup = RunTool({"lookup", "-n", "1", "c", damaged()});
  EXPECT_EQ(lookup.out, "*c 3\n");
  EXPECT_TRUE(test::IsOneLine(lookup.err)) << lookup.err;
  EXPECT_NE(lookup.err.find(damaged() + ": the index is damaged (block 2 (index position 3): the block"),
            std::string::npos)
      << lookup.err;

  for (const Case& c : cases) {
    std::remove(repaired().c_str());
    const ToolRun r = RunRepair(c.bytes);
    EXPECT_EQ(r.exitCode, c.says[0].rfind("dropped", 0) == 0 ? 1 : 0) << c.name << ": " << r.out << r.err;
    for (const std::string& s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << c.name << ": " << r.out;
    EXPECT_EQ(Listing(), c.listing) << c.name;
    ExpectSound();
  }
}

TEST_F(Repair, KeepsTheHeaderBytesTheFormatLeavesAlone) {
  DictImage image = Image({{"a", {{"a", "1", ""}}}});
  image.SetHeaderWord(0, 0x4241);  // "AB", as a title might stand there
  image.SetHeaderWord(0xF0, 0x1234);
  const ToolRun r = RunRepair(image.Bytes());
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string header = test::ReadBytes(repaired()).substr(0, 256);
  EXPECT_EQ(header.substr(0, 2), "AB");
  EXPECT_EQ(header.substr(0xF0, 2), "\x34\x12");
  ExpectSound();
}

TEST_F(Repair, NeverWritesOverAFileAndNeedsAUsableDictionary) {
  test::WriteBytes(repaired(), "mine");
  const ToolRun taken = RunRepair(Image({{"a", {{"a", "1", ""}}}}).Bytes());
  EXPECT_EQ(taken.exitCode, 2);
  EXPECT_NE(taken.err.find("already exists"), std::string::npos) << taken.err;
  EXPECT_EQ(test::ReadBytes(repaired()), "mine");
  std::remove(repaired().c_str());
  const ToolRun unusable = RunRepair(std::string(100, '\0'));
  EXPECT_EQ(unusable.exitCode, 2);
  EXPECT_NE(unusable.err.find("shorter than its header"), std::string::npos) << unusable.err;
  const ToolRun nothing = RunRepair(Image({{"a", {{"a", "1", ""}}}}).Bytes().substr(0, 256 + 64));
  EXPECT_EQ(nothing.exitCode, 2);
  EXPECT_NE(nothing.err.find("was not written"), std::string::npos) << nothing.err;
  EXPECT_FALSE(test::ReadBytes(repaired()).size() > 0);
}

}  // namespace
}  // namespace quildo
