#include "tools/import/pronunciation.h"

#include <gtest/gtest.h>

namespace quildo::sources {
namespace {

TEST(XSampa, EverySymbolOfTheTableIsFound) {
  struct Case {
    char32_t Ipa;
    std::string_view XSampa;
  };
  // From the first entry to the last, so that a table out of order fails.
  const Case cases[] = {{0x00E4, "a_\""}, {0x00E6, "{"},   {0x014B, "N"}, {0x0259, "@"}, {0x0283, "S"},
                        {0x02C8, "\""},   {0x02D0, ":"},   {0x0303, "~"}, {0x0361, "_"}, {0x03B8, "T"},
                        {0x1D5D, "_B"},   {0x203F, "-\\"}, {0x207F, "_n"}};
  for (const Case& c : cases) EXPECT_EQ(XSampaOf(c.Ipa), c.XSampa) << std::hex << static_cast<unsigned>(c.Ipa);
  EXPECT_EQ(XSampaOf(U'a'), "");
  EXPECT_EQ(XSampaOf(0x3042), "");  // あ
}

TEST(Pronunciations, OnlyRunsThatHoldIpaAreChanged) {
  const PronunciationChange change =
      ChangePronunciations("apple /ˈæpəl/ or 1/2 [sic] [ˈt͡ʃɑ]", PronunciationForm::Ascii);
  EXPECT_EQ(change.Text, "apple /\"{p@l/ or 1/2 [sic] [\"t_SA]");
  EXPECT_EQ(change.Pronunciations, 2u);
}

}  // namespace
}  // namespace quildo::sources
