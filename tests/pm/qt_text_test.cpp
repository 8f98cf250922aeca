/*
 * Checks conversion between CP932 bytes and QString both ways, the byte length worked out from a
 * QString, and the exchange of CR LF and LF line ends.
 */
#include "pm/qt_text.h"

#include <gtest/gtest.h>

#include "pm_environment.h"

namespace quildo::pm {
namespace {

using testing::Sjis;

TEST(QtTextTest, RoundTripsCp932ThroughQt) {
  const std::string bytes = Sjis("ネコ ｶﾀｶﾅ cat\\~");
  const QString text = QStringFromCp932(bytes);
  EXPECT_EQ(text, QString::fromUtf8("ネコ ｶﾀｶﾅ cat\\~"));
  EXPECT_EQ(Cp932FromQString(text), bytes);
  EXPECT_EQ(Cp932Length(text), bytes.size());
}

TEST(QtTextTest, KeepsOnePlaceForEachUndecodableByte) {
  // 0x80, 0xFD and the lead byte 0x81 with no byte after it must each decode to one U+FFFD.
  const std::string bytes = std::string("a\x80", 2) + Sjis("猫") + std::string("\xFD\x81", 2);
  const QString text = QStringFromCp932(bytes);
  EXPECT_EQ(text, QString::fromUtf8("a\xEF\xBF\xBD猫\xEF\xBF\xBD\xEF\xBF\xBD"));
  // Six bytes from five characters: the kanji counts two, and each U+FFFD counts one for the byte
  // it replaced.
  EXPECT_EQ(Cp932Length(text), bytes.size());
  EXPECT_TRUE(Cp932CanHold(text));
  EXPECT_EQ(Cp932FromQStringDropping(text), "a" + Sjis("猫"));
}

TEST(QtTextTest, RefusesCharactersOutsideCp932) {
  // One Hangul letter makes the whole conversion fail; the letters around it are not returned.
  EXPECT_FALSE(Cp932FromQString(QString::fromUtf8("a한b")).has_value());
  EXPECT_FALSE(Cp932CanHold(QString::fromUtf8("😀")));
}

TEST(QtTextTest, ConvertsLineEnds) {
  EXPECT_EQ(LineFeedsFromCrLf(QStringLiteral("a\r\nb\r\n")), QStringLiteral("a\nb\n"));
  EXPECT_EQ(CrLfFromLineFeeds(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
}

}  // namespace
}  // namespace quildo::pm
