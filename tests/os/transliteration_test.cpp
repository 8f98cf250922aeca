#include "os/transliteration.h"

#include <gtest/gtest.h>

#include <string>

namespace quildo::os {
namespace {

TEST(Transliterated, WritesWhatCp932CannotHoldPlain) {
  struct Case {
    std::string Text;
    std::string Plain;
    std::size_t Replaced;
  };
  const Case cases[] = {
      {"attach\xC3\xA9", "attache", 1},      // attaché
      {"Bia\xC5\x82ystok", "Bialystok", 1},  // Białystok
      {"Stra\xC3\x9F"
       "e",
       "Strasse", 1},  // Straße
      {"\xC2\xAB"
       "oui\xC2\xBB",
       "<<oui>>", 2},  // «oui»
      {"1\xE2\x80\x93"
       "2",
       "1-2", 1},  // en dash
      {"2\xC3\x97"
       "3",
       "2\xC3\x97"
       "3",
       0},                                                                                  // × is held by CP932
      {"\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B", "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B", 0},  // 食べる
      {"a\xE2\x80\x8B"
       "b",
       "ab", 1},                                              // zero-width space
      {std::string("x\xC3", 2), std::string("x\xC3", 2), 0},  // a cut sequence is kept
  };
  for (const Case& c : cases) {
    std::size_t replaced = 0;
    EXPECT_EQ(Transliterated(c.Text, &replaced), c.Plain) << c.Text;
    EXPECT_EQ(replaced, c.Replaced) << c.Text;
  }
}

TEST(WithoutAccents, TouchesLatinLettersOnly) {
  EXPECT_EQ(WithoutAccents("caf\xC3\xA9 \xC2\xAB"), "cafe \xC2\xAB");
  EXPECT_EQ(WithoutAccents("\xC5\x93uvre"), "oeuvre");
}

}  // namespace
}  // namespace quildo::os
