// The desktop program run as a process on Qt's offscreen platform, on the
// start-up paths that end it and on the notices it shows while it runs: its
// exit code and the boxes it showed, which the program logs, and answers
// itself with Enter where they wait for an answer, when the tests ask it to.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dict/dictionary.h"
#include "dict/format.h"
#include "os/cp932.h"
#include "support/build_paths.h"
#include "support/dict_image.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "tools/tool_runner.h"
#include "ui/ui_resources.h"

namespace quildo::ui {
namespace {

using resources::TextId;

constexpr std::string_view kBoxLine = "message box ";
constexpr std::string_view kNoticeLine = "non-modal message box ";

// The box's title and text as one UTF-8 line, each line end as sep.
std::string StartupLine(std::string_view cp932, std::string_view sep) {
  std::string line = *os::Utf8FromCp932(resources::GetText(TextId::StartupTitle)) + ": " + *os::Utf8FromCp932(cp932);
  for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at + sep.size())) {
    line.replace(at, 2, sep);
  }
  return line;
}

// How the program logs a box: its title and text, line ends as blanks.
std::string BoxLine(TextId text) { return StartupLine(resources::GetText(text), " "); }

// How the program prints a start-up notice on standard error for its user:
// after its name, each later line of the text indented on a line of its own.
std::string NoticeLine(std::string_view cp932) { return "quildo: " + StartupLine(cp932, "\n  ") + "\n"; }

// The notice of too many names, as the program fills in their number.
std::string TooManyText(int count) {
  std::string text(resources::GetText(TextId::TooManyDictionariesText));
  return text.replace(text.find("%1"), 2, std::to_string(count));
}

// The text that names a block's place, up to the first number.
std::string BlockPlacePrefix() {
  const std::string note = *os::Utf8FromCp932(resources::GetText(TextId::BlockPlaceNote));
  return note.substr(0, note.find("%1"));
}

// The boxes of one kind that the program logged, each as its title and text.
std::vector<std::string> LoggedAs(std::string_view kind, const std::string& err) {
  std::vector<std::string> boxes;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(start, end - start);
    if (line.rfind(kind, 0) == 0) boxes.push_back(line.substr(kind.size()));
    start = end + 1;
  }
  return boxes;
}

std::vector<std::string> BoxesIn(const std::string& err) { return LoggedAs(kBoxLine, err); }
std::vector<std::string> NoticesIn(const std::string& err) { return LoggedAs(kNoticeLine, err); }

struct StartCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* config;              // QUILDO.CFG beside the program, or none
  std::vector<std::string> boxes;  // CP932 texts
};

std::string TextOf(TextId text) { return std::string(resources::GetText(text)); }

// A copy of the program in a folder of its own, so that the test decides
// which QUILDO.CFG lies beside it; no other configuration is found.
class QuildoProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = dir_.File("quildo");
    std::filesystem::copy_file(test::BinDir() + "/quildo", program_);
    std::filesystem::create_directory(dir_.File("config"));
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QUILDO_TEST_ANSWER_BOXES", "1", 1);
    setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
    setenv("HOME", dir_.path().c_str(), 1);
  }
  // A program that does not end within kHangLimit is killed.
  test::ToolRun Start(const StartCase& c) {
    WriteConfig(c);
    return test::RunProgramFile(program_, c.arguments, kHangLimit);
  }
  // The same, but a program whose window waits for its user, start-up and
  // full check done, is ended then.
  test::ToolRun StartUntilWaiting(const StartCase& c) {
    WriteConfig(c);
    return test::RunProgramFileUntilWaiting(program_, c.arguments, kHangLimit);
  }
  void WriteConfig(const StartCase& c) {
    std::filesystem::remove(dir_.File("QUILDO.CFG"));
    if (c.config != nullptr) test::WriteBytes(dir_.File("QUILDO.CFG"), c.config);
  }

  static constexpr std::chrono::seconds kHangLimit{20};

  test::TempDir dir_;
  std::string program_;
};

TEST_F(QuildoProgram, WithoutAUsableDictionaryListItEndsWithExitCodeOne) {
  const std::vector<std::string> nine = {"1.dic", "2.dic", "3.dic", "4.dic", "5.dic",
                                         "6.dic", "7.dic", "8.dic", "9.dic"};
  const std::string noConfig = TextOf(TextId::NoConfigText);
  const std::string noList = TextOf(TextId::NoDictionaryText);
  const std::vector<StartCase> cases = {
      {"no QUILDO.CFG and no names", {}, nullptr, {noConfig, noList}},
      {"no QUILDO.CFG and nine names", nine, nullptr, {noConfig, TooManyText(9)}},
      {"a QUILDO.CFG without names", {}, "0\r\n0\r\n0 0 0 0\r\n", {noList}},
      {"a QUILDO.CFG of nine names",
       {},
       "0\r\n0\r\n0 0 0 0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n",
       {TooManyText(9)}},
      {"a QUILDO.CFG with LF line ends and no names", {}, "0\n0\n0 0 0 0\n", {noList}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test::ToolRun run = Start(c);
    EXPECT_FALSE(run.timedOut) << run.err;
    EXPECT_EQ(run.exitCode, 1) << run.err;
    std::vector<std::string> expected;
    for (const std::string& text : c.boxes) expected.push_back(StartupLine(text, " "));
    EXPECT_EQ(BoxesIn(run.err), expected) << run.err;
    // Each is told on standard error too, for a start from a terminal.
    for (const std::string& text : c.boxes) EXPECT_NE(run.err.find(NoticeLine(text)), std::string::npos) << run.err;
  }
}

// A QUILDO.CFG over the 1 MiB cap is not read, and the notice says that it
// is too large, not that it is missing.
TEST_F(QuildoProgram, ASettingsFileTooLargeIsReportedAsSuch) {
  const std::string tooLarge = "5\r\n0\r\n0 0 0 0\r\n" + std::string(std::size_t{1} << 20, ' ');
  const test::ToolRun run = Start({"too large", {}, tooLarge.c_str(), {}});
  EXPECT_FALSE(run.timedOut) << run.err;
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(BoxesIn(run.err),
            (std::vector<std::string>{BoxLine(TextId::ConfigTooLargeText), BoxLine(TextId::NoDictionaryText)}))
      << run.err;
}

// A copy of a sample cut short and a FIFO that nobody writes: the window
// opens at once, and its start-up box lists both, the FIFO as unusable and
// the cut copy as damaged. The program keeps running; the run is ended
// once it waits for its user.
TEST_F(QuildoProgram, TheStartUpBoxListsAFileCutShortAndAFifo) {
  const std::string sample = test::ReadBytes(test::SamplesDir() + "/english-japanese.dic");
  const std::string cut = dir_.File("cut.dic");
  test::WriteBytes(cut, sample.substr(0, sample.size() - 100));
  const std::string fifo = dir_.File("pipe.dic");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const test::ToolRun run = StartUntilWaiting({"cut and fifo", {cut, fifo}, "0\r\n0\r\n0 0 0 0\r\n", {}});
  EXPECT_TRUE(run.waitedForInput) << "the window should still be open: " << run.err;
  const auto utf8 = [](TextId text) { return *os::Utf8FromCp932(resources::GetText(text)); };
  const std::string expected = utf8(TextId::StartupTitle) + ": " + utf8(TextId::UnusableDictionariesText) + " " + fifo +
                               ": " + utf8(TextId::NotRegularFileReason) + " " + utf8(TextId::DamagedDictionariesText) +
                               " " + cut + ": " + utf8(TextId::FileCutShortDamage) + BlockPlacePrefix();
  const std::vector<std::string> boxes = BoxesIn(run.err);
  ASSERT_EQ(boxes.size(), 1u) << run.err;
  EXPECT_EQ(boxes[0].substr(0, expected.size()), expected);
}

// A name that names nothing and one that names a folder: the start-up box
// says which is which, and standard error says it too.
TEST_F(QuildoProgram, TheStartUpBoxSaysWhichFileIsMissingAndWhichIsAFolder) {
  const std::string missing = dir_.File("gone.dic");
  const std::string folder = dir_.File("config");
  const test::ToolRun run = StartUntilWaiting({"missing and folder",
                                               {test::SamplesDir() + "/english-japanese.dic", missing, folder},
                                               "0\r\n0\r\n0 0 0 0\r\n",
                                               {}});
  EXPECT_TRUE(run.waitedForInput) << "the window should still be open: " << run.err;
  const std::string text = TextOf(TextId::UnusableDictionariesText) + "\r\n" + missing + ": " +
                           TextOf(TextId::NotFoundReason) + "\r\n" + folder + ": " + TextOf(TextId::IsFolderReason);
  EXPECT_EQ(BoxesIn(run.err), std::vector<std::string>{StartupLine(text, " ")}) << run.err;
  EXPECT_NE(run.err.find(NoticeLine(text)), std::string::npos) << run.err;
}

// A copy of a sample whose block at index position 2 begins with an entry
// length of 0xFFFF; its index is sound, so start-up says nothing of it.
std::string WriteBlockDamagedCopy(const std::string& path) {
  const std::uint16_t block = test::WriteBlockDamagedCopy(test::SamplesDir() + "/english-japanese-extra.dic", path);
  return "項目が壊れています(索引の位置 2、ブロック " + std::to_string(block) + " の 1 バイト目)";
}

// After start-up every block is read in the background: the damaged copy,
// and only it, is named in a box that waits for no answer, while the window
// stays open; a sound set gets no notice.
TEST_F(QuildoProgram, TheFullCheckNamesOnlyTheBlockDamagedDictionaryInANonModalNotice) {
  const std::string sound = test::SamplesDir() + "/english-japanese.dic";
  const std::string damaged = dir_.File("damaged.dic");
  const std::string fault = WriteBlockDamagedCopy(damaged);
  const auto utf8 = [](TextId text) { return *os::Utf8FromCp932(resources::GetText(text)); };
  const std::string notice = utf8(TextId::BlockDamageNoticeTitle) + ": " + utf8(TextId::BlockDamageNoticeText) + " " +
                             damaged + ": " + fault + " " + utf8(TextId::DamagedRepairHint);
  struct NoticeCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> notices;
  };
  const std::vector<NoticeCase> cases = {
      {"a sound and a damaged dictionary", {sound, damaged, sound}, {notice}},
      {"a sound set", {sound, test::SamplesDir() + "/english-japanese-extra.dic"}, {}},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test::ToolRun run = StartUntilWaiting({c.name, c.files, "0\r\n0\r\n0 0 0 0\r\n", {}});
    EXPECT_TRUE(run.waitedForInput) << "the window should still be open: " << run.err;
    EXPECT_TRUE(BoxesIn(run.err).empty()) << run.err;
    EXPECT_EQ(NoticesIn(run.err), c.notices) << run.err;
  }
}

// The preferences file in the user's configuration folder is read at start:
// a line that is not understood is named on the standard error, and the
// file, which the program has no reason to write, stays as it was.
TEST_F(QuildoProgram, APreferencesLineThatIsNotUnderstoodIsNamedAndTheFileKept) {
  std::filesystem::create_directory(dir_.File("config/quildo"));
  const std::string path = dir_.File("config/quildo/preferences");
  const std::string text = "layout=2\nfold=perhaps\n";
  test::WriteBytes(path, text);
  const std::string sample = test::SamplesDir() + "/english-japanese.dic";
  const test::ToolRun run = StartUntilWaiting({"preferences", {sample}, "0\r\n0\r\n0 0 0 0\r\n", {}});
  EXPECT_TRUE(run.waitedForInput) << "the window should still be open: " << run.err;
  EXPECT_NE(run.err.find("quildo: " + path + ":2: value not 0 or 1, default used: fold=perhaps\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(test::ReadBytes(path), text);
}

// --lookup WORD with no session bus to hand it to, or one that cannot be
// reached, opens the window of the settings file's dictionaries as a plain
// start does, and says nothing of the bus.
TEST_F(QuildoProgram, ALookupWithoutASessionBusStartsItsOwnWindow) {
  const std::string config = "5\r\n0\r\n0 0 0 0\r\n" + test::SamplesDir() + "/english-japanese.dic\r\n";
  const std::vector<std::optional<std::string>> buses = {std::nullopt, "unix:path=" + dir_.File("no-bus")};
  for (const std::optional<std::string>& bus : buses) {
    SCOPED_TRACE(bus.value_or("no bus"));
    const test::ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus);
    const test::ToolRun run = StartUntilWaiting({"lookup", {"--lookup", "bank"}, config.c_str(), {}});
    EXPECT_TRUE(run.waitedForInput) << "the window should be open: " << run.err;
    EXPECT_TRUE(BoxesIn(run.err).empty()) << run.err;
    EXPECT_EQ(run.err.find("bus"), std::string::npos) << run.err;
  }
}

// --lookup and --popup take one word; without it, or with more, the program
// says how the option is used and opens no window.
TEST_F(QuildoProgram, ALookupOrPopupWithoutExactlyOneWordIsRefused) {
  const std::vector<std::vector<std::string>> commandLines = {
      {"--lookup"}, {"--lookup", "bank", "bath"}, {"--popup"}, {"--popup", "bank", "bath"}};
  for (const std::vector<std::string>& arguments : commandLines) {
    SCOPED_TRACE(arguments[0] + " " + std::to_string(arguments.size()));
    const test::ToolRun run = Start({"bad lookup", arguments, "0\r\n0\r\n0 0 0 0\r\n", {}});
    EXPECT_FALSE(run.timedOut) << run.err;
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const std::string usage = "quildo: " + arguments[0] + " takes exactly one word: quildo " + arguments[0] + " WORD";
    EXPECT_NE(run.err.find(usage), std::string::npos) << run.err;
  }
}

// With no window to hand it to, --popup WORD starts the window and shows the
// popup for WORD over it.
TEST_F(QuildoProgram, APopupWithoutASessionBusStartsItsOwnWindowAndShowsIt) {
  const std::string config = "5\r\n0\r\n0 0 0 0\r\n" + test::SamplesDir() + "/english-japanese.dic\r\n";
  const test::ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  const test::ScopedVariable report("QUILDO_TEST_REPORT_POPUP", "1");
  const test::ToolRun run = StartUntilWaiting({"popup", {"--popup", "bath"}, config.c_str(), {}});
  EXPECT_TRUE(run.waitedForInput) << "the window should be open: " << run.err;
  EXPECT_NE(run.err.find("popup shown: *bath 入浴；浴槽 |  beach 浜辺"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quildo::ui
