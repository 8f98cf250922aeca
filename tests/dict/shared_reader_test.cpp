// Readers with cursors of their own on a dictionary that is edited while
// they read it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dict/edit_fixture.h"

namespace quildo::test {
namespace {

// A reader that gave the last entry of its block before an edit goes on,
// after the edit, with the entries that follow the last headword it gave in
// the dictionary as it is now, not with the slot its old index named next.
TEST(SharedReader, AReaderOvertakenByAnEditGoesOnAfterTheLastHeadwordItGave) {
  struct Case {
    const char* added;
    std::vector<std::string> rest;
  } cases[] = {
      {"bb", {"bb", "c", "d"}},  // into the block already read, or a new one after it
      {"a0", {"c", "d"}},        // before the place reached: passed over
      {"cc", {"c", "cc", "d"}},
  };
  for (const Case& c : cases) {
    DictImage image(0x0100, 64, 64);
    image.AddIndexEntry(0, "a");
    image.AddIndexEntry(1, "c");
    image.SetBlock(0, PackEntries({{"a", "1", ""}, {"b", "2", ""}}));
    image.SetBlock(1, PackEntries({{"c", "3", ""}, {"d", "4", ""}}));
    EditFixture f(image);
    BlockCursor reader;
    ASSERT_TRUE(f.dict.Lookup(Text("a"), reader));
    ResultEntry e;
    ASSERT_TRUE(f.dict.Next(reader, e));
    ASSERT_TRUE(f.dict.Next(reader, e));
    ASSERT_EQ(e.Word, Text("b"));
    ASSERT_TRUE(f.Add(c.added, "new").Changed()) << c.added;
    std::vector<std::string> rest;
    while (f.dict.Next(reader, e)) rest.push_back(e.Word.str());
    EXPECT_EQ(rest, c.rest) << c.added;
  }
}

}  // namespace
}  // namespace quildo::test
