// The values of quildo-tool's options, each parser on its own: what it
// stores and the exact text that refuses a value.

#include "tools/quildo_tool/option_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace quildo::tool {
namespace {

using Take = std::string (*)(std::string_view, Invocation&);

struct Refused {
  Take take;
  std::string value;
  std::string problem;
};

const std::string kCount = "-n needs a number from 0 to 20";

std::string NotAVersion(std::string_view value) {
  return "--version needs a number from 0 to 0xFFFF (decimal, or hexadecimal after 0x), not \"" + std::string(value) +
         "\"";
}

TEST(OptionValues, RefuseMalformedAndOutOfRangeValues) {
  const Refused cases[] = {
      {TakeCount, "21", kCount},
      {TakeCount, "-1", kCount},
      {TakeCount, "", kCount},
      {TakeCount, "3x", kCount},
      {TakeCount, " 3", kCount},
      {TakeCount, "+3", kCount},
      {TakeCount, "0x3", kCount},
      {TakeCount, "99999999999999999999", kCount},
      {TakeVersion, "0x10000", NotAVersion("0x10000")},
      {TakeVersion, "65536", NotAVersion("65536")},
      {TakeVersion, "-1", NotAVersion("-1")},
      {TakeVersion, "+1", NotAVersion("+1")},
      {TakeVersion, "x1", NotAVersion("x1")},
      {TakeVersion, "0x", NotAVersion("0x")},
      {TakeVersion, "0x-1", NotAVersion("0x-1")},
      {TakeVersion, "0x0x1", NotAVersion("0x0x1")},
      {TakeVersion, "ff", NotAVersion("ff")},  // hexadecimal only after 0x
      {TakeVersion, "1e3", NotAVersion("1e3")},
      {TakeVersion, "1 ", NotAVersion("1 ")},
      {TakeVersion, "99999999999999999999999", NotAVersion("99999999999999999999999")},
      {TakeBlockSize, "70000", "--block-size needs a number of bytes from 16 to 8192, not \"70000\""},
      {TakeBlockSize, "big", "--block-size needs a number of bytes from 16 to 8192, not \"big\""},
      {TakeIndexSize, "2", "--index-size needs a number of bytes from 3 to 65535, not \"2\""},
      {TakeIndexSize, "0x10000", "--index-size needs a number of bytes from 3 to 65535, not \"0x10000\""},
      {TakeSourceEncoding, "latin1", "--input-encoding takes utf-8 or cp932, not \"latin1\""},
      {TakeSourceEncoding, "utf_8", "--input-encoding takes utf-8 or cp932, not \"utf_8\""},
      {TakeSourceEncoding, "", "--input-encoding takes utf-8 or cp932, not \"\""},
      {TakeSourceKind, "tsv ", "--from takes tsv, dictd or stardict, not \"tsv \""},
      {TakeSourceKind, "star", "--from takes tsv, dictd or stardict, not \"star\""},
      {TakeTermsSource, "", "--terms needs a file name, or - for standard input"},
      {TakeReportPath, "", "--report needs a file name"},
  };
  for (const Refused& c : cases) {
    Invocation invocation;
    EXPECT_EQ(c.take(c.value, invocation), c.problem) << c.value;
  }
}

TEST(OptionValues, CountFromZeroToTwenty) {
  for (const auto& [value, count] : {std::pair{"0", 0}, {"20", 20}, {"07", 7}}) {
    Invocation invocation;
    EXPECT_EQ(TakeCount(value, invocation), "") << value;
    EXPECT_EQ(invocation.count, count) << value;
  }
}

// The layout numbers are decimal, leading zeros included, or hexadecimal
// after 0x. The block size's range depends on the version, so the builder
// judges it, not the parser.
TEST(OptionValues, LayoutNumbersInDecimalOrHexadecimal) {
  struct Taken {
    Take take;
    std::string value;
    std::optional<std::uint16_t> LayoutChoice::*field;
    std::uint16_t stored;
  } cases[] = {
      {TakeVersion, "0", &LayoutChoice::version, 0},
      {TakeVersion, "0x0300", &LayoutChoice::version, 0x300},
      {TakeVersion, "0XfFfF", &LayoutChoice::version, 0xFFFF},
      {TakeVersion, "65535", &LayoutChoice::version, 65535},
      {TakeVersion, "0010", &LayoutChoice::version, 10},
      {TakeBlockSize, "15", &LayoutChoice::blockSize, 15},
      {TakeBlockSize, "0x2000", &LayoutChoice::blockSize, 8192},
      {TakeIndexSize, "3", &LayoutChoice::indexSize, 3},
      {TakeIndexSize, "0xFFFF", &LayoutChoice::indexSize, 0xFFFF},
  };
  for (const Taken& c : cases) {
    Invocation invocation;
    EXPECT_EQ(c.take(c.value, invocation), "") << c.value;
    EXPECT_EQ(invocation.layout.*(c.field), c.stored) << c.value;
  }
}

TEST(OptionValues, NamesInAnyCase) {
  for (const auto& [value, encoding] : {std::pair{"UTF-8", tsv::SourceEncoding::Utf8},
                                        {"utf8", tsv::SourceEncoding::Utf8},
                                        {"Cp932", tsv::SourceEncoding::Cp932}}) {
    Invocation invocation;
    invocation.sourceEncoding =
        encoding == tsv::SourceEncoding::Utf8 ? tsv::SourceEncoding::Cp932 : tsv::SourceEncoding::Utf8;
    EXPECT_EQ(TakeSourceEncoding(value, invocation), "") << value;
    EXPECT_EQ(invocation.sourceEncoding, encoding) << value;
  }
  for (const auto& [value, kind] :
       {std::pair{"tsv", SourceKind::Tsv}, {"DICTD", SourceKind::Dictd}, {"StarDict", SourceKind::StarDict}}) {
    Invocation invocation;
    EXPECT_EQ(TakeSourceKind(value, invocation), "") << value;
    EXPECT_EQ(invocation.sourceKind, kind) << value;
  }
}

}  // namespace
}  // namespace quildo::tool
