// Equal headwords next to each other: the entry behind the new or removed
// one is re-encoded, and the block around it must stay whole.

#include <gtest/gtest.h>

#include "dict/edit_fixture.h"

namespace quildo::test {
namespace {

constexpr std::uint16_t kBlock = 256;
constexpr std::uint16_t kIndex = 256;

// Two headwords that share all but the last byte of the longer one.
const std::string kShort = "c\xff" + std::string(30, 'c');
const std::string kLong = kShort + "c";
const std::string kT7 = "t7" + std::string(13, 'x');
const std::string kE7 = "e7" + std::string(30, 'x');
const std::string kT6 = "t6" + std::string(14, 'x');
const std::string kE6 = "e6" + std::string(56, 'x');

enum class Op { Add, Modify, Delete };

struct EqualHeadwordCase {
  const char* name;
  std::string entries;  // the block before, as stored
  Op op;
  std::string translation;  // of the entry added or changed
  std::string expected;     // the block's entries afterwards
};

// The block's first entry, kShort, stays as it is in every case.
const std::string kFirst = EncodeEntry(0, kShort, kT7, kE7);

std::vector<EqualHeadwordCase> Cases() {
  // The entry behind the new one is stored without a shared prefix (as
  // other writers may leave it): it gives up its whole headword, which can
  // be more than the new entry takes.
  return {
      {"before one with an example, empty translation", kFirst + EncodeEntry(0, kLong, kT6, kE6), Op::Add, "",
       kFirst + EncodeEntry(32, "c", "") + EncodeEntry(33, "", kT6, kE6)},
      {"before one without an example, empty translation", kFirst + EncodeEntry(0, kLong, kT6), Op::Add, "",
       kFirst + EncodeEntry(32, "c", "") + EncodeEntry(33, "", kT6)},
      {"before one with an example, a translation", kFirst + EncodeEntry(0, kLong, kT6, kE6), Op::Add, "n",
       kFirst + EncodeEntry(32, "c", "n") + EncodeEntry(33, "", kT6, kE6)},
      {"a translation longer than the headword given up", kFirst + EncodeEntry(0, kLong, kT6), Op::Add,
       std::string(40, 'n'), kFirst + EncodeEntry(32, "c", std::string(40, 'n')) + EncodeEntry(33, "", kT6)},
      {"before one that shares all it can", kFirst + EncodeEntry(32, "c", kT6, kE6), Op::Add, "",
       kFirst + EncodeEntry(32, "c", "") + EncodeEntry(33, "", kT6, kE6)},
      // The first of the two is removed, then the new one goes in front of
      // the second.
      {"changed in front of an unshared equal one", kFirst + EncodeEntry(32, "c", "a") + EncodeEntry(0, kLong, "b"),
       Op::Modify, "", kFirst + EncodeEntry(32, "c", "") + EncodeEntry(33, "", "b")},
      {"deleted in front of a fully shared equal one", kFirst + EncodeEntry(32, "c", "a") + EncodeEntry(33, "", "b"),
       Op::Delete, "", kFirst + EncodeEntry(32, "c", "b")},
      {"deleted in front of an unshared equal one", kFirst + EncodeEntry(32, "c", "a") + EncodeEntry(0, kLong, "b"),
       Op::Delete, "", kFirst + EncodeEntry(0, kLong, "b")},
  };
}

EditOutcome Apply(EditFixture& f, const EqualHeadwordCase& c) {
  switch (c.op) {
    case Op::Add:
      return f.Add(kLong, c.translation).Outcome;
    case Op::Modify:
      return f.Modify(kLong, c.translation).Outcome;
    case Op::Delete:
      return f.Delete(kLong).Outcome;
  }
  return EditOutcome::InvalidEntry;
}

EditOutcome Expected(Op op) {
  switch (op) {
    case Op::Add:
      return EditOutcome::Added;
    case Op::Modify:
      return EditOutcome::Modified;
    case Op::Delete:
      return EditOutcome::Deleted;
  }
  return EditOutcome::InvalidEntry;
}

TEST(EqualHeadwords, TheReencodedNeighbourLeavesTheBlockWholeAndZeroBehindItsEnd) {
  for (const EqualHeadwordCase& c : Cases()) {
    DictImage image(0x0100, kBlock, kIndex);
    image.AddIndexEntry(0, kShort);
    image.SetBlock(0, c.entries + EndMark());
    EditFixture f(image);
    ASSERT_TRUE(f.Check().Ok()) << c.name;
    ASSERT_EQ(Apply(f, c), Expected(c.op)) << c.name;
    EXPECT_EQ(f.Block(0), Padded(c.expected + EndMark(), kBlock)) << c.name;
    EXPECT_TRUE(f.Check().Ok()) << c.name;
  }
}

}  // namespace
}  // namespace quildo::test
