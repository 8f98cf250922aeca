#include "app/settings.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os/program.h"
#include "support/temp_dir.h"

namespace quildo::app {

// GoogleTest finds this through the namespace of RunModes, so it has to stand outside the unnamed
// namespace below; inside it, failures would not be printed in this form.
void PrintTo(RunModes mode, std::ostream* out) { *out << "RunModes(" << static_cast<int>(mode) << ")"; }

namespace {

using namespace std::string_literals;

std::vector<std::string_view> Views(const std::vector<std::string>& words) { return {words.begin(), words.end()}; }

// The names stored in slots 1..8, up to the last non-empty one.
std::vector<std::string> StoredNames(const Settings& settings) {
  std::vector<std::string> names;
  // Slots are read from 1 to kLexSlots and just the empty ones at the end are dropped, so a gap
  // between two names stays in the result and fails the comparison.
  for (LexIndex slot = 1; slot <= kLexSlots; ++slot) names.push_back(settings.LexFile(slot).str());
  while (!names.empty() && names.back().empty()) names.pop_back();
  return names;
}

// ---------------------------------------------------------------------------
// QUILDO.CFG: bytes in, settings out.

struct Expected {
  // These initial values are what a file holding 5 and 0 as its first two items gives, so a row
  // names just the fields in which it differs.
  int dispItems = 5;
  RunModes runMode = RunModes::NormalMode;
  std::int16_t winX = 0, winY = 0, winCX = 0, winCY = 0;
  // Counts the names found, not those stored, and so may be larger than names.size(): ten name
  // lines give 10 here and eight names.
  std::int32_t lexCount = 0;
  std::vector<std::string> names{};  // slots 1.. in order; the other slots empty
  bool configLoaded = true;
};

struct ConfigCase {
  const char* name;
  std::optional<std::string> file;         // the bytes of QUILDO.CFG; none: no file
  std::vector<std::string> commandLine{};  // argument words given before LoadConfig
  Expected expected;
};

// Shows a failing row by its name instead of a dump of its members.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

// Item 1 is the number of entries shown, item 2 the run mode, and items 3 to 6 are winX, winY,
// winCX and winCY. It must be defined before the table, whose rows copy it while the file's
// globals are set up in order.
const std::string kHead = "5\r\n1\r\n10 20 640 480\r\n";  // items 1 to 6
// Longer than the 255 bytes a name can hold, so 45 bytes have to be cut.
const std::string kLong(300, 'n');

// Gives numbered lines, n1.dic, n2.dic and so on, so that a test can tell which names were stored
// and in which slot.
std::string NameLines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "n" + std::to_string(i) + ".dic\r\n";
  return lines;
}

const ConfigCase kConfigCases[] = {
    // The documented edge cases.
    {"NoFile", std::nullopt, {}, {.configLoaded = false}},
    {"EmptyFile", "", {}, {.dispItems = 0}},
    {"Typical",
     kHead + "a.dic\r\n!b.dic\r\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 2,
      .names = {"a.dic", "!b.dic"}}},
    {"HexItemAndMode2", "$14\r\n2\r\n0 0 0 0\r\n", {}, {.dispItems = 20}},
    {"PassedOverNameLines",
     "5\r\n0\r\n0 0 0 0\r\na.dic\r\n\r\n\t\r\n \r\n b.dic\r\n",
     {},
     {.lexCount = 2, .names = {"a.dic", " b.dic"}}},
    {"LfOnlyFile",
     "5\n1\n10 20 640 480\na.dic\n\n!b.dic\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 2,
      .names = {"a.dic", "!b.dic"}}},
    {"MixedLineEnds",
     "5\r\n1\n10 20 640 480\r\na.dic\nb.dic\r\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 2,
      .names = {"a.dic", "b.dic"}}},
    {"LetterXAsItem1", "x\r\n1\r\n10 20 640 480\r\na.dic\r\n", {}, {.dispItems = 0}},
    {"CommandLineNamesWin",
     kHead + "a.dic\r\nb.dic\r\n",
     {"x.dic"},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 1,
      .names = {"x.dic"}}},
    {"SlashCAloneTakesFileNames",
     kHead + "a.dic\r\n",
     {"/C"},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 1,
      .names = {"a.dic"}}},
    {"TenNamesStoreEight",
     kHead + NameLines(10),
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 10,
      .names = {"n1.dic", "n2.dic", "n3.dic", "n4.dic", "n5.dic", "n6.dic", "n7.dic", "n8.dic"}}},
    {"NineCommandLineNamesSkipTheFile",
     kHead + "a.dic\r\n",
     {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 9,
      .names = {"1", "2", "3", "4", "5", "6", "7", "8"}}},

    // End of file: Ctrl-Z.
    {"CtrlZBetweenNames",
     kHead + "a.dic\r\n\x1A"
             "b.dic\r\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 1,
      .names = {"a.dic"}}},
    {"CtrlZFirst",
     "\x1A"
     "5\r\n1\r\n",
     {},
     {.dispItems = 0}},
    {"CtrlZInThePosition",
     "7\r\n1\r\n10 20\x1A"
     "30 40\r\na.dic\r\n",
     {},
     {.dispItems = 7, .runMode = RunModes::IncMode, .winX = 10, .winY = 20}},
    {"CtrlZInsideAName",
     kHead + "a.d\x1A"
             "ic\r\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 1,
      .names = {"a.d"}}},

    // The number text is at most 32 bytes.
    {"Run33BytesItem1",
     std::string(32, '0') + "7\r\n1\r\n1 2 3 4\r\na.dic\r\n",
     {},
     {.dispItems = 0,
      .runMode = RunModes::IncMode,
      .winX = 1,
      .winY = 2,
      .winCX = 3,
      .winCY = 4,
      .lexCount = 1,
      .names = {"a.dic"}}},
    {"Run33BytesEndingInALetter",
     std::string(32, '0') + "x\r\n1\r\n1 2 3 4\r\na.dic\r\n",
     {},
     {.dispItems = 0,
      .runMode = RunModes::IncMode,
      .winX = 1,
      .winY = 2,
      .winCX = 3,
      .winCY = 4,
      .lexCount = 1,
      .names = {"a.dic"}}},
    {"Run33BytesInThePosition",
     "5\r\n0\r\n" + std::string(32, '0') + "7 8 9\r\na.dic\r\n",
     {},
     {.winX = 0, .winY = 7, .winCX = 8, .winCY = 9, .lexCount = 1, .names = {"a.dic"}}},

    // Decimal range and malformed numbers.
    {"Decimal2147483647",
     "2147483647\r\n1\r\n1 2 3 4\r\na.dic\r\n",
     {},
     {.dispItems = 5,
      .runMode = RunModes::IncMode,
      .winX = 1,
      .winY = 2,
      .winCX = 3,
      .winCY = 4,
      .lexCount = 1,
      .names = {"a.dic"}}},
    {"Decimal2147483648Fails", "2147483648\r\n1\r\n1 2 3 4\r\na.dic\r\n", {}, {.dispItems = 0}},
    {"DecimalMinus2147483647",
     "-2147483647\r\n1\r\n1 2 3 4\r\na.dic\r\n",
     {},
     {.dispItems = 1,
      .runMode = RunModes::IncMode,
      .winX = 1,
      .winY = 2,
      .winCX = 3,
      .winCY = 4,
      .lexCount = 1,
      .names = {"a.dic"}}},
    {"DecimalMinus2147483648Fails", "-2147483648\r\n1\r\n1 2 3 4\r\na.dic\r\n", {}, {.dispItems = 0}},
    {"MalformedItem2", "5\r\n1x\r\n1 2 3 4\r\na.dic\r\n", {}, {.dispItems = 5}},
    {"MalformedInThePosition",
     "5\r\n1\r\n10 2o 30 40\r\na.dic\r\n",
     {},
     {.dispItems = 5, .runMode = RunModes::IncMode, .winX = 10}},
    {"DigitThenLetterItem1", "5x\r\n1\r\n1 2 3 4\r\na.dic\r\n", {}, {.dispItems = 0}},
    {"HighByteIsNotABlank",
     "\xA0"
     "5\r\n1\r\n1 2 3 4\r\na.dic\r\n",
     {},
     {.dispItems = 0}},
    {"NineHexDigitsFail", "$000000014\r\n1\r\n", {}, {.dispItems = 0}},

    // Positions: low 16 bits, signed.
    {"NegativePosition",
     "5\r\n1\r\n-4 -4 640 480\r\n",
     {},
     {.runMode = RunModes::IncMode, .winX = -4, .winY = -4, .winCX = 640, .winCY = 480}},
    {"PositionLow16Bits",
     "5\r\n0\r\n65532 $FFFC 70000 -1\r\n",
     {},
     {.winX = -4, .winY = -4, .winCX = 4464, .winCY = -1}},
    {"ItemsOnSeveralLines",
     "\r\n\r\n7\r\n1\r\n10\r\n20\r\n30\r\n40 junk\r\na.dic\r\n",
     {},
     {.dispItems = 7,
      .runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 30,
      .winCY = 40,
      .lexCount = 1,
      .names = {"a.dic"}}},
    {"NulAndTabSkippedBeforeIntegers",
     "\0\t5 junk\r\n\0"
     "1\r\n"s,
     {},
     {.dispItems = 5, .runMode = RunModes::IncMode}},

    // Item 2: the low 16 bits equal 1.
    {"Mode65537", "5\r\n65537\r\n", {}, {.runMode = RunModes::IncMode}},
    {"ModeHex10001", "5\r\n$10001\r\n", {}, {.runMode = RunModes::IncMode}},
    {"ModeMinus65535", "5\r\n-65535\r\n", {}, {.runMode = RunModes::IncMode}},
    {"ModeMinus1", "5\r\n-1\r\n", {}, {}},
    {"Mode0", "5\r\n0\r\n", {}, {}},

    // DispItems: low 8 bits; 21..127 become 20, 128..255 become 5.
    {"DispItems20", "20\r\n", {}, {.dispItems = 20}},
    {"DispItems21", "21\r\n", {}, {.dispItems = 20}},
    {"DispItems127", "127\r\n", {}, {.dispItems = 20}},
    {"DispItems128", "128\r\n", {}, {.dispItems = 5}},
    {"DispItems255", "255\r\n", {}, {.dispItems = 5}},
    {"DispItems256", "256\r\n", {}, {.dispItems = 0}},
    {"DispItems276", "276\r\n", {}, {.dispItems = 20}},
    {"DispItems259", "259\r\n", {}, {.dispItems = 3}},
    {"DispItemsMinus4", "-4\r\n", {}, {.dispItems = 5}},
    {"DispItemsMinus252", "-252\r\n", {}, {.dispItems = 4}},

    // Name lines.
    {"NameCutAt255",
     kHead + kLong + "\r\nb.dic\r\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 2,
      .names = {std::string(255, 'n'), "b.dic"}}},
    {"CrAloneEndsLines",
     "5\r1\r1 2 3 4\ra.dic\rb.dic",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 1,
      .winY = 2,
      .winCX = 3,
      .winCY = 4,
      .lexCount = 2,
      .names = {"a.dic", "b.dic"}}},
    {"SecondLfIsAnEmptyLine",
     kHead + "a.dic\r\n\nb.dic\r\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 2,
      .names = {"a.dic", "b.dic"}}},
    {"LfEndsAName",
     kHead + "a\nb.dic\r\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 2,
      .names = {"a", "b.dic"}}},
    {"TwoBlanksAreAName",
     kHead + "  \r\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 1,
      .names = {"  "}}},
    {"Cp932NamesAreTaken",
     kHead + "\x81\x40.dic\r\n\x8E\xAB\x8F\x91.dic\r\n",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 2,
      .names = {"\x81\x40.dic", "\x8E\xAB\x8F\x91.dic"}}},
    {"LastLineWithoutLineEnd",
     kHead + "a.dic",
     {},
     {.runMode = RunModes::IncMode,
      .winX = 10,
      .winY = 20,
      .winCX = 640,
      .winCY = 480,
      .lexCount = 1,
      .names = {"a.dic"}}},
    {"RestOfPositionLineSkipped",
     "5\r\n1\r\n1 2 3 4 a.dic\r\nb.dic\r\n",
     {},
     {.runMode = RunModes::IncMode, .winX = 1, .winY = 2, .winCX = 3, .winCY = 4, .lexCount = 1, .names = {"b.dic"}}},
};

// Both parameterised tests below use this fixture, so a row added to the table must hold for
// loading and for reloading.
class ConfigFile : public testing::TestWithParam<ConfigCase> {
 protected:
  // Writes the case's file into a fresh folder that HomeDir names.
  void SetUp() override {
    // Nothing is written for a row without a file, whereas an empty string still creates an empty
    // file.
    if (GetParam().file) test::WriteBytes(dir_.File(kConfigFileName), *GetParam().file);
  }
  // No program of this name is created; just the text matters, since HomeDir is cut from it.
  std::string ProgramPath() const { return dir_.path() + "/quildo"; }

  test::TempDir dir_;
};

TEST_P(ConfigFile, LoadConfig) {
  const ConfigCase& c = GetParam();
  Settings settings;
  // The order matters: SetDefaults would wipe the folder and names that ParseCommandLine stores,
  // and LoadConfig needs both, the folder to find the file and the names to decide whether to take
  // those in it.
  SetDefaults(settings);
  ParseCommandLine(settings, Views(c.commandLine), ProgramPath());
  // Stops the test here on a wrong folder, because LoadConfig would then look in another place and
  // the checks below would mean nothing.
  ASSERT_EQ(settings.HomeDir.str(), dir_.path() + "/");
  LoadConfig(settings);

  const Expected& e = c.expected;
  // The low 8 bits decide: 276 leaves 20 and -252 leaves 4. The limits apply after that, so -4
  // becomes 252 and then 5, and 2147483647 becomes 255 and then 5, while -2147483647 leaves 1.
  EXPECT_EQ(settings.DispItems, e.dispItems);
  // 65537, $10001 and -65535 all have 1 as their low 16 bits and give IncMode; -1 leaves 65535
  // there and does not.
  EXPECT_EQ(settings.RunMode, e.runMode);
  // The low 16 bits are read as a signed number: 65532 and $FFFC both give -4, and 70000 gives
  // 70000 - 65536 = 4464.
  EXPECT_EQ(settings.WinX, e.winX);
  EXPECT_EQ(settings.WinY, e.winY);
  EXPECT_EQ(settings.WinCX, e.winCX);
  EXPECT_EQ(settings.WinCY, e.winCY);
  // Names from the command line keep the file's names out, even when there are nine and one of
  // them has no slot. The word /C alone gives no name, so the file's names are taken.
  EXPECT_EQ(settings.LexCount, e.lexCount);
  // An empty line, a lone tab and a lone blank are passed over and use up no slot, while a line of
  // two blanks is a name. Blanks before a name are kept.
  EXPECT_EQ(StoredNames(settings), e.names);
  // True even when a bad number cut the reading short: it tells that the file was read, not that
  // its contents were well formed.
  EXPECT_EQ(settings.ConfigLoaded, e.configLoaded);
  EXPECT_EQ(settings.HomeDir.str(), dir_.path() + "/");
}

// ReloadConfig reads items 1 and 2 exactly as LoadConfig does and touches
// nothing else.
TEST_P(ConfigFile, ReloadConfig) {
  const ConfigCase& c = GetParam();
  Settings settings;
  SetDefaults(settings);
  // This name must survive the reload, whatever names the row's file holds.
  ParseCommandLine(settings, Views({"keep.dic"}), ProgramPath());
  // No row expects 17, nor the position values below, so a value that was wrongly kept or wrongly
  // replaced shows up.
  settings.DispItems = 17;
  settings.WinX = -111;
  settings.WinY = 222;
  settings.WinCX = 333;
  settings.WinCY = 444;
  // Set by hand, as no LoadConfig has run. The row without a file shows that a reload does not
  // turn it back to false.
  settings.ConfigLoaded = true;
  // Copied after the last change above, so the comparisons below see just what ReloadConfig did.
  Settings before = settings;
  ReloadConfig(settings);

  // In the row without a file this turns 17 into the default of 5, so a reload does not simply
  // keep the old number when there is nothing to read.
  EXPECT_EQ(settings.DispItems, c.expected.dispItems);
  // The table's value fits because SetDefaults put the mode at NormalMode; a reload that starts
  // from IncMode is tested separately below.
  EXPECT_EQ(settings.RunMode, c.expected.runMode);
  EXPECT_EQ(settings.WinX, before.WinX);
  EXPECT_EQ(settings.WinY, before.WinY);
  EXPECT_EQ(settings.WinCX, before.WinCX);
  EXPECT_EQ(settings.WinCY, before.WinCY);
  EXPECT_EQ(settings.LexCount, before.LexCount);
  EXPECT_EQ(settings.LexFiles, before.LexFiles);
  EXPECT_EQ(settings.HomeDir, before.HomeDir);
  EXPECT_TRUE(settings.ConfigLoaded);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigFile, testing::ValuesIn(kConfigCases),
                         [](const testing::TestParamInfo<ConfigCase>& param) { return std::string(param.param.name); });

TEST(ReloadConfig, LeavesIncModeWhenItem2IsNotOneOrTheFileIsMissing) {
  test::TempDir dir;
  Settings settings;
  settings.HomeDir.Assign(dir.path() + "/");
  // The file can switch IncMode on but not off: an item 2 other than 1 leaves the mode as it was,
  // and so does a missing file.
  settings.RunMode = RunModes::IncMode;
  settings.DispItems = 12;
  ReloadConfig(settings);  // no file
  // The 12 is not kept: the number of entries goes back to its default before the file is looked
  // for or read.
  EXPECT_EQ(settings.DispItems, 5);
  EXPECT_EQ(settings.RunMode, RunModes::IncMode);

  test::WriteBytes(dir.File("QUILDO.CFG"), "9\r\n0\r\n");
  ReloadConfig(settings);
  EXPECT_EQ(settings.DispItems, 9);
  EXPECT_EQ(settings.RunMode, RunModes::IncMode);
}

TEST(LoadConfig, LeavesIncModeWhenItem2IsNotOne) {
  Settings settings;
  settings.RunMode = RunModes::IncMode;
  // Works on bytes alone, so neither a folder nor HomeDir is needed.
  LoadConfigFromBytes(settings, "5\r\n0\r\n");
  EXPECT_EQ(settings.RunMode, RunModes::IncMode);
}

TEST(LoadConfig, ReadsExactlyQuildoCfgInHomeDir) {
  test::TempDir dir;
  // Differs from the expected name in case alone. File names on Linux are case-sensitive, so the 9
  // in it must not reach DispItems.
  test::WriteBytes(dir.File("quildo.cfg"), "9\r\n");
  Settings settings;
  settings.HomeDir.Assign(dir.path() + "/");
  EXPECT_NE(ConfigFilePath(settings), dir.path() + "/quildo.cfg");
  LoadConfig(settings);
  EXPECT_FALSE(settings.ConfigLoaded);
  EXPECT_EQ(settings.DispItems, 5);
}

TEST(LoadConfig, AFolderNamedQuildoCfgCannotBeOpened) {
  test::TempDir dir;
  // The name exists but has no bytes to read, so finding the name is not enough to count as
  // loaded.
  std::filesystem::create_directory(dir.File("QUILDO.CFG"));
  Settings settings;
  settings.HomeDir.Assign(dir.path() + "/");
  LoadConfig(settings);
  EXPECT_FALSE(settings.ConfigLoaded);
}

TEST(LoadConfig, AFileLargerThanOneMebibyteIsReportedAsTooLarge) {
  test::TempDir dir;
  Settings settings;
  settings.HomeDir.Assign(dir.path() + "/");
  std::string bytes = "7\r\n1\r\n1 2 3 4\r\na.dic\r\n";
  // Blanks bring the file to exactly kMaxConfigBytes, the largest size still read. They form a
  // last line without a line end, which is cut to 255 blanks and counts as a second name.
  bytes.resize(kMaxConfigBytes, ' ');
  test::WriteBytes(dir.File("QUILDO.CFG"), bytes);
  LoadConfig(settings);
  EXPECT_TRUE(settings.ConfigLoaded);
  EXPECT_FALSE(settings.ConfigTooLarge);
  EXPECT_EQ(settings.DispItems, 7);
  EXPECT_EQ(settings.LexCount, 2);  // a.dic and the line of blanks

  // One byte more and the file is refused as a whole, not read up to the limit: DispItems stays at
  // 5 although the file still begins with 7.
  bytes.push_back(' ');
  test::WriteBytes(dir.File("QUILDO.CFG"), bytes);
  // A new object is needed, since settings already holds names and numbers from the load above and
  // would hide what this load leaves untouched.
  Settings other;
  other.HomeDir = settings.HomeDir;
  LoadConfig(other);
  EXPECT_FALSE(other.ConfigLoaded);
  EXPECT_TRUE(other.ConfigTooLarge);
  EXPECT_EQ(other.DispItems, 5);
  EXPECT_EQ(other.LexCount, 0);

  // A missing file is not too large.
  std::filesystem::remove(dir.File("QUILDO.CFG"));
  Settings missing;
  missing.HomeDir = settings.HomeDir;
  LoadConfig(missing);
  EXPECT_FALSE(missing.ConfigLoaded);
  // ConfigLoaded is false in both cases, so this flag is what tells a missing file from one that
  // is too large.
  EXPECT_FALSE(missing.ConfigTooLarge);
}

TEST(LoadConfig, ManyNameLinesDoNotWrapLexCount) {
  // Counts above 65535, which a 16-bit counter would wrap: 65537 to 1, 65540 to 4 and 70000 to
  // 4464.
  for (const int count : {65537, 65540, 70000}) {
    SCOPED_TRACE(count);
    std::string bytes = "5\r\n0\r\n0 0 0 0\r\n";
    // A single letter is enough for a name, unlike a single blank, so each of these lines is
    // counted.
    for (int i = 0; i < count; ++i) bytes += "a\r\n";
    Settings settings;
    LoadConfigFromBytes(settings, bytes);
    EXPECT_EQ(settings.LexCount, count);
    // The last slot still holds its name after thousands of further lines, which are counted but
    // not stored.
    EXPECT_EQ(settings.LexFile(8).str(), "a");
  }
}

// ---------------------------------------------------------------------------
// Defaults.

TEST(SetDefaults, RestoresEveryField) {
  Settings settings;
  // Each field first gets a value other than its default, so one that SetDefaults left out would
  // show. A field added to Settings needs a line here and a check below.
  settings.DispItems = 19;
  settings.RunMode = RunModes::IncMode;
  settings.LexFile(1).Assign("a.dic");
  // The first and last slots are filled, so clearing just a part of the array would be noticed.
  settings.LexFile(8).Assign("h.dic");
  settings.LexCount = 12;
  settings.HomeDir.Assign("/x/");
  settings.WinX = -1;
  settings.WinY = 2;
  settings.WinCX = 3;
  settings.WinCY = 4;
  settings.ConfigLoaded = true;
  settings.ConfigTooLarge = true;
  settings.LexFromCommandLine = true;
  SetDefaults(settings);
  EXPECT_EQ(settings.DispItems, 5);
  EXPECT_EQ(settings.RunMode, RunModes::NormalMode);
  EXPECT_EQ(StoredNames(settings), std::vector<std::string>{});
  EXPECT_EQ(settings.LexCount, 0);
  EXPECT_TRUE(settings.HomeDir.empty());
  EXPECT_EQ(settings.WinX, 0);
  EXPECT_EQ(settings.WinY, 0);
  EXPECT_EQ(settings.WinCX, 0);
  EXPECT_EQ(settings.WinCY, 0);
  EXPECT_FALSE(settings.ConfigLoaded);
  EXPECT_FALSE(settings.ConfigTooLarge);
  EXPECT_FALSE(settings.LexFromCommandLine);
  // Fixes the number behind ChildMode. A 2 as item 2 of the file does not select it: the row
  // HexItemAndMode2 expects NormalMode.
  EXPECT_EQ(static_cast<int>(RunModes::ChildMode), 2);
}

// ---------------------------------------------------------------------------
// Command line.

struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  // As in the file table, this counts names beyond the eight slots: nine arguments give 9 here and
  // eight entries in names.
  std::int32_t lexCount;
  std::vector<std::string> names;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

const CommandLineCase kCommandLineCases[] = {
    {"NoArguments", {}, 0, {}},
    {"SlashCThenTwoNames", {"/C", "a.dic", "b.dic"}, 2, {"a.dic", "b.dic"}},
    {"SlashCAlone", {"/C"}, 0, {}},
    {"LowerCaseSlashCIsAName", {"/c", "a.dic"}, 2, {"/c", "a.dic"}},
    {"SlashCWithMoreIsAName", {"/Cx"}, 1, {"/Cx"}},
    {"SlashCOnlyAsFirstWord", {"a.dic", "/C"}, 2, {"a.dic", "/C"}},
    {"SlashCTwiceSkipsOne", {"/C", "/C"}, 1, {"/C"}},
    // The shell has split the command line: each argument is one name.
    {"BlankInsideAName", {"/tmp/my dicts/main.dic", "b.dic"}, 2, {"/tmp/my dicts/main.dic", "b.dic"}},
    {"OneArgumentIsOneName", {"/C a.dic  b.dic"}, 1, {"/C a.dic  b.dic"}},
    {"EmptyArgumentsArePassedOver", {"", "/C", "", "a.dic", ""}, 1, {"a.dic"}},
    {"BlanksAreAName", {"", " ", "\t"}, 2, {" ", "\t"}},
    {"NineNames", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 9, {"1", "2", "3", "4", "5", "6", "7", "8"}},
    {"ControlBytesStayInTheName",
     {"a.dic\tb.dic\x01"
      "c.dic\r\nd"},
     1,
     {"a.dic\tb.dic\x01"
      "c.dic\r\nd"}},
    {"Cp932BlankIsNoSeparator",
     {"\x81\x40"
      "a.dic"},
     1,
     {"\x81\x40"
      "a.dic"}},
    {"EditMarkKept", {"a.dic", "!b.dic"}, 2, {"a.dic", "!b.dic"}},
    {"LongNameCutAt255", {std::string(300, 'n'), "b.dic"}, 2, {std::string(255, 'n'), "b.dic"}},
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, Names) {
  const CommandLineCase& c = GetParam();
  Settings settings;
  SetDefaults(settings);
  ParseCommandLine(settings, Views(c.arguments), "/opt/quildo/bin/quildo");
  EXPECT_EQ(settings.LexCount, c.lexCount);
  EXPECT_EQ(StoredNames(settings), c.names);
  // Follows the number of names, not the presence of arguments: /C alone leaves it false.
  EXPECT_EQ(settings.LexFromCommandLine, c.lexCount != 0);
  EXPECT_EQ(settings.HomeDir.str(), "/opt/quildo/bin/");
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(kCommandLineCases),
                         [](const testing::TestParamInfo<CommandLineCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(CommandLine, HomeDirIsTheFolderUpToTheLastSlash) {
  // The text up to and including the last slash is kept. A path without a slash gives an empty
  // folder, not a dot.
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/quildo/bin/quildo", "/opt/quildo/bin/"},
      {"/quildo", "/"},
      {"quildo", ""},
      {"", ""},
      {"C:\\QUILDO\\QUILDO.EXE", ""},  // neither '\' nor ':' separates on Linux
      {"/a b/c:d\\e/quildo", "/a b/c:d\\e/"},
  };
  for (const auto& [path, home] : cases) {
    SCOPED_TRACE(path);
    Settings settings;
    ParseCommandLine(settings, {}, path);
    EXPECT_EQ(settings.HomeDir.str(), home);
  }
}

TEST(CommandLine, ClearsSlotsOfAnEarlierParse) {
  Settings settings;
  ParseCommandLine(settings, Views({"a", "b", "c"}), "/x/q");
  // No SetDefaults comes between the two calls, so the parse itself has to empty slots 2 and 3,
  // where b and c would otherwise remain.
  ParseCommandLine(settings, Views({"d"}), "/x/q");
  EXPECT_EQ(settings.LexCount, 1);
  EXPECT_EQ(StoredNames(settings), std::vector<std::string>{"d"});
}

TEST(CommandLine, ArgcArgvUsesTheProgramsOwnFolder) {
  // The first entry has no slash and would give an empty HomeDir if it were used. The count passed
  // below is 4, which leaves out the closing null pointer.
  const char* argv[] = {"whatever", "/C", "a.dic", "/tmp/my dicts/b.dic", nullptr};
  Settings settings;
  ParseCommandLine(settings, 4, argv);
  EXPECT_EQ(settings.LexCount, 2);
  EXPECT_EQ(StoredNames(settings), (std::vector<std::string>{"a.dic", "/tmp/my dicts/b.dic"}));
  const std::string program = os::ProgramPath();
  // With an empty path the expected folder would be empty too, and calling back() on an empty
  // HomeDir below is undefined.
  ASSERT_FALSE(program.empty());
  // Adding 1 to the position keeps the slash, as HomeDir must end with it.
  EXPECT_EQ(settings.HomeDir.str(), program.substr(0, program.rfind('/') + 1));
  EXPECT_EQ(settings.HomeDir.str().back(), '/');
}

}  // namespace
}  // namespace quildo::app
