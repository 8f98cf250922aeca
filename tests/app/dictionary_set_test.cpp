// Which dictionary opens in which slot, and which one may be edited.

#include <gtest/gtest.h>

#include "app/dictionary_set.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"

namespace quildo::app {
namespace {

// Builds four one-entry dictionary files in a temporary folder, the entry of each headed by its
// own file name. One file has a ! inside its name, to be told apart from the edit mark, which
// stands before the whole path.
class Set : public ::testing::Test {
 protected:
  Set() {
    for (const char* name : {"a.dic", "b.dic", "c.dic", "!a.dic"}) {
      test::DictImage image(0x0100, 64, 16);
      image.AddIndexEntry(0, name);
      image.SetBlock(0, test::PackEntries({{name, "x", ""}}));
      image.WriteTo(dir_.File(name));
    }
  }
  // Settings naming files of the temporary folder; "!" stays in front.
  Settings Named(const std::vector<std::string>& names) const {
    Settings settings;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const bool marked = names[i][0] == '!';
      // Slots count from 1. The mark moves in front of the folder, so !b.dic becomes a ! followed
      // by the full path of b.dic.
      settings.LexFile(static_cast<LexIndex>(i + 1)) =
          Text((marked ? "!" : "") + dir_.File(names[i].substr(marked ? 1 : 0)));
    }
    settings.LexCount = static_cast<std::int32_t>(names.size());
    return settings;
  }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  test::TempDir dir_;
};

TEST_F(Set, TheLastMarkedNameIsTheEditableOne) {
  DictionarySet set;
  set.Open(Named({"a.dic", "!b.dic", "c.dic"}));
  EXPECT_EQ(set.LexCount(), 3);
  EXPECT_EQ(set.EditableSlot(), 2);
  EXPECT_EQ(set.Editable(), &set.Slot(2));
  EXPECT_EQ(set.Slot(2).Name(), Text(File("b.dic")));
  EXPECT_TRUE(set.Editable()->Editable());
  // Opening again replaces the earlier slots. Of two marks the later one wins, here slot 3, yet
  // slot 2 is still held as an EditableDictionary.
  set.Open(Named({"a.dic", "!b.dic", "!c.dic"}));
  EXPECT_EQ(set.EditableSlot(), 3);
  EXPECT_NE(dynamic_cast<EditableDictionary*>(&set.Slot(2)), nullptr);
  EXPECT_TRUE(set.Unusable().empty());
}

// The main dictionary's "!" is part of its name; the set then has no
// editable dictionary unless a later name is marked.
TEST_F(Set, TheMainDictionaryIsNeverTheEditableOne) {
  DictionarySet set;
  Settings settings = Named({"a.dic"});
  // Set by hand, because Named would take the ! off the file name and point to a.dic instead.
  settings.LexFile(1) = Text(File("!a.dic"));
  set.Open(settings);
  EXPECT_TRUE(set.Slot(1).Status().Ok());
  EXPECT_EQ(set.Slot(1).Name(), Text(File("!a.dic")));
  EXPECT_EQ(set.Editable(), nullptr);
  EXPECT_EQ(set.EditableSlot(), 0);
}

TEST_F(Set, SlotsThatCannotBeUsedAreListedAndStayInPlace) {
  DictionarySet set;
  set.Open(Named({"a.dic", "missing.dic", "!gone.dic", "c.dic"}));
  ASSERT_EQ(set.LexCount(), 4);
  const std::vector<UnusableSlot> unusable = set.Unusable();
  ASSERT_EQ(unusable.size(), 2u);
  EXPECT_EQ(unusable[0].Slot, 2);
  EXPECT_EQ(unusable[0].Status.Fault, DictionaryFault::CannotOpen);
  EXPECT_EQ(unusable[1].Slot, 3);
  // The name is reported without its edit mark.
  EXPECT_EQ(unusable[1].FileName, Text(File("gone.dic")));
  EXPECT_TRUE(set.Slot(4).Status().Ok());
  // The two slots that failed are counted too, so c.dic keeps number 4 and later slots do not move
  // up.
  EXPECT_EQ(set.Lexicons().Count, 4);
  set.Close();
  EXPECT_EQ(set.LexCount(), 0);
}

}  // namespace
}  // namespace quildo::app
