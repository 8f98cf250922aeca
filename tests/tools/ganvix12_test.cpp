#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "tool_runner.h"
#include "tools/ganvix12/choice_check.h"
#include "tools/ganvix12/chosen_file.h"
#include "tools/ganvix12/config_choices.h"
#include "tools/ganvix12/config_writer.h"
#include "tools/ganvix12/name_list.h"
#include "tools/ganvix12/place_values.h"
#include "tools/ganvix12/window_command.h"
#include "tools/ganvix12/window_placement.h"
#include "tools/ganvix12/write_command.h"

namespace quildo::ganvix12 {
namespace {

// Nothing is checked here, so tests can also build choices that must be refused. The last argument
// is the slot of the editable name, counted from 1; 0 means that none is editable.
ConfigChoices Choices(int items, bool incremental, std::vector<std::string> names, int editable) {
  ConfigChoices choices;
  choices.Items = items;
  choices.Incremental = incremental;
  choices.Dictionaries = std::move(names);
  choices.EditableSlot = editable;
  return choices;
}

// Compares field by field, so that a failure names the field that differs.
void ExpectSameChoices(const ConfigChoices& expected, const ConfigChoices& actual) {
  EXPECT_EQ(expected.Items, actual.Items);
  EXPECT_EQ(expected.Incremental, actual.Incremental);
  EXPECT_EQ(expected.Dictionaries, actual.Dictionaries);
  EXPECT_EQ(expected.EditableSlot, actual.EditableSlot);
}

TEST(GanvixWriter, WritesTheLayoutTheProgramReads) {
  const ConfigChoices choices = Choices(7, true, {"a.dic", "b.dic", "c.dic"}, 2);
  // Slot 2 is editable, so the second name gets the "!"; the choices themselves hold the plain
  // name. Each line ends in CR LF.
  EXPECT_EQ(ConfigText(choices, {-4, 10, 400, 300}), "7\r\n1\r\n-4 10 400 300\r\na.dic\r\n!b.dic\r\nc.dic\r\n");
  // Without names the file ends after the window line, and an empty place is written as four
  // zeros.
  EXPECT_EQ(ConfigText(Choices(0, false, {}, 0), {}), "0\r\n0\r\n0 0 0 0\r\n");
}

TEST(GanvixRoundTrip, TheProgramReadsBackWhatWasWritten) {
  // Y and the height are the smallest and the largest 16-bit values, so a loader that narrowed
  // them further would be noticed.
  const WindowPlace place{-4, -32768, 400, 32767};
  const ConfigChoices choices = Choices(20, true, {"/d/main.dic", "/d/extra.dic", "/d/mine.dic"}, 3);
  app::Settings settings;
  // The bytes go through the program's own loader, not the reader of this tool, so the two cannot
  // agree on a shared mistake.
  app::LoadConfigFromBytes(settings, ConfigText(choices, place));
  EXPECT_EQ(settings.DispItems, 20);
  EXPECT_EQ(settings.RunMode, app::RunModes::IncMode);
  EXPECT_EQ(settings.WinX, -4);
  EXPECT_EQ(settings.WinY, -32768);
  EXPECT_EQ(settings.WinCX, 400);
  EXPECT_EQ(settings.WinCY, 32767);
  ASSERT_EQ(settings.LexCount, 3);
  EXPECT_EQ(settings.LexFile(1).view(), "/d/main.dic");
  EXPECT_EQ(settings.LexFile(2).view(), "/d/extra.dic");
  // The program's settings keep the "!" as part of the name, whereas ConfigChoices takes it off
  // and remembers the slot.
  EXPECT_EQ(settings.LexFile(3).view(), "!/d/mine.dic");
}

TEST(GanvixRoundTrip, ChoicesSurviveWritingAndReading) {
  // 255 bytes is the most a line may hold. An editable name shares its line with the "!", so below
  // it has 254: 1 + 254 = 255.
  const std::string longest(255, 'n');
  const std::vector<ConfigChoices> cases = {
      Choices(0, false, {}, 0),
      Choices(5, false, {"a.dic"}, 0),
      // A "!" on the first name is part of its file name.
      Choices(3, true, {"!first.dic", "b.dic"}, 0),
      // The editable name may itself start with "!": only one is taken off.
      Choices(3, false, {"a.dic", "!bang.dic"}, 2),
      Choices(1, false, {"a.dic", " blank first.dic", "\xE8\xBE\x9E\xE6\x9B\xB8.dic", "d\te.dic"}, 4),
      Choices(8, true, {longest, std::string(254, 'e'), "3", "4", "5", "6", "7", "8"}, 2),
  };
  for (const ConfigChoices& choices : cases) {
    SCOPED_TRACE(ConfigText(choices, {}));
    // The round trip is promised only for accepted choices, so a case that fails the check ends
    // the test here.
    ASSERT_TRUE(CheckChoices(choices).ok());
    // The window place is not part of the choices; it is set to other values here to show that it
    // does not leak into them.
    ExpectSameChoices(choices, ChoicesFromConfigBytes(ConfigText(choices, {1, 2, 3, 4})));
  }
}

TEST(GanvixRoundTrip, ReadsAFileAsTheProgramDoes) {
  // Of two marked names the last is the editable one; the ninth name is dropped.
  const ConfigChoices read =
      ChoicesFromConfigBytes("25\r\n2\r\n0 0 0 0\r\n1\r\n!2\r\n3\r\n!4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n");
  ExpectSameChoices(Choices(20, false, {"1", "2", "3", "4", "5", "6", "7", "8"}, 4), read);
  // Lines ended by LF alone, as a Linux editor writes them, read the same.
  ExpectSameChoices(Choices(7, true, {"a.dic", "b.dic"}, 2), ChoicesFromConfigBytes("7\n1\n0 0 0 0\na.dic\n!b.dic\n"));
  // An empty file reads as 0 entries, as in the program.
  ExpectSameChoices(Choices(0, false, {}, 0), ChoicesFromConfigBytes(""));
}

TEST(GanvixChoiceCheck, RefusesWhatWouldNotReadBack) {
  struct Case {
    ConfigChoices choices;
    ChoiceProblem problem;
    // The name at fault, counted from 1, or 0 when the problem is not tied to one name.
    int slot;
  };
  // Several cases sit one step past a limit: 21 items, nine names, slot 3 of two, a name of 256
  // bytes. A name of 255 fails when it is editable, because the "!" makes it 256. An unmarked "!b"
  // in slot 2 would come back as an editable "b", while slot 1 cannot be editable at all, its "!"
  // being read as part of the name.
  const std::vector<Case> cases = {
      {Choices(21, false, {}, 0), ChoiceProblem::ItemsOutOfRange, 0},
      {Choices(-1, false, {}, 0), ChoiceProblem::ItemsOutOfRange, 0},
      {Choices(5, false, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 0), ChoiceProblem::TooManyDictionaries, 0},
      {Choices(5, false, {"a", "b"}, 1), ChoiceProblem::EditableOutOfRange, 0},
      {Choices(5, false, {"a", "b"}, 3), ChoiceProblem::EditableOutOfRange, 0},
      {Choices(5, false, {"a", "b\rc"}, 0), ChoiceProblem::NameHasLineEnd, 2},
      {Choices(5, false, {"a\nb"}, 0), ChoiceProblem::NameHasLineEnd, 1},
      {Choices(5, false, {"a", "b\x1A"}, 0), ChoiceProblem::NameHasEndOfFile, 2},
      {Choices(5, false, {""}, 0), ChoiceProblem::NameNotRead, 1},
      {Choices(5, false, {"a", " "}, 0), ChoiceProblem::NameNotRead, 2},
      {Choices(5, false, {"a", "\tb"}, 0), ChoiceProblem::NameNotRead, 2},
      {Choices(5, false, {std::string(256, 'n')}, 0), ChoiceProblem::NameTooLong, 1},
      {Choices(5, false, {"a", std::string(255, 'n')}, 2), ChoiceProblem::NameTooLong, 2},
      {Choices(5, false, {"a", "!b"}, 0), ChoiceProblem::NameLooksMarked, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ConfigText(c.choices, {}));
    const ChoiceCheck check = CheckChoices(c.choices);
    EXPECT_EQ(check.Problem, c.problem);
    EXPECT_EQ(check.Slot, c.slot);
  }
}

// The FIFO has no writer: a check that opened it as usual would wait for one.
TEST(GanvixChosenFile, RefusesWhatCannotBeADictionary) {
  test::TempDir dir;
  const std::string fifo = dir.File("pipe.dic");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::WriteBytes(dir.File("plain.dic"), "x");
  EXPECT_FALSE(CanBeDictionary(fifo));
  // A device exists and can be opened, but it is no regular file.
  EXPECT_FALSE(CanBeDictionary("/dev/null"));
  EXPECT_FALSE(CanBeDictionary(dir.path()));
  EXPECT_TRUE(CanBeDictionary(dir.File("plain.dic")));
  EXPECT_TRUE(CanBeDictionary(dir.File("gone.dic")));  // the program reports it when it opens it
}

TEST(GanvixNameList, TheEditableMarkStaysOnItsName) {
  // The functions take an index from 0, while EditableSlot counts from 1: marking index 2 gives
  // slot 3.
  ConfigChoices choices = Choices(5, false, {"a", "b", "c"}, 0);
  EXPECT_FALSE(SetEditable(choices, 0, true));
  EXPECT_TRUE(SetEditable(choices, 1, true));
  EXPECT_TRUE(SetEditable(choices, 2, true));  // unmarks b
  EXPECT_EQ(choices.EditableSlot, 3);
  SwapWithNext(choices, 1);  // c moves up to slot 2, still marked
  EXPECT_EQ(choices.Dictionaries, (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(choices.EditableSlot, 2);
  // The mark is dropped instead of passing to the name that takes over slot 2, since the user
  // never chose that one.
  SwapWithNext(choices, 0);  // c becomes the first name: never editable
  EXPECT_EQ(choices.EditableSlot, 0);

  // Removing a name before the editable one moves its slot down by one, 3 to 2. The next removal
  // would make it 1, which cannot be editable, so it becomes 0.
  choices = Choices(5, false, {"a", "b", "c"}, 3);
  RemoveName(choices, 0);  // c is now in slot 2
  EXPECT_EQ(choices.EditableSlot, 2);
  RemoveName(choices, 0);  // and then first
  EXPECT_EQ(choices.EditableSlot, 0);
  EXPECT_EQ(choices.Dictionaries, std::vector<std::string>{"c"});
}

TEST(GanvixNameList, HoldsAtMostEightNames) {
  ConfigChoices choices;
  for (int i = 0; i < kMaxDictionaries; ++i) EXPECT_TRUE(AppendName(choices, std::to_string(i)));
  // A full list reports the refusal and stays as it is; the size below shows that nothing was
  // added.
  EXPECT_FALSE(AppendName(choices, "9"));
  EXPECT_EQ(choices.Dictionaries.size(), 8u);
}

TEST(GanvixPlace, MissingOrBadValuesAreZero) {
  // A sign is allowed, but the whole word must be a number: "4x" counts as bad. 2147483648 is one
  // more than a 32-bit signed value holds and becomes 0 instead of wrapping round.
  const std::vector<std::string_view> words = {"-4", "+10", "4x", "2147483648"};
  const WindowPlace place = PlaceFromWords(words);
  EXPECT_EQ(place.X, -4);
  EXPECT_EQ(place.Y, 10);
  EXPECT_EQ(place.Width, 0);
  EXPECT_EQ(place.Height, 0);
  const std::vector<std::string_view> one = {"7"};
  EXPECT_EQ(PlaceFromWords(one).X, 7);
  EXPECT_EQ(PlaceFromWords(one).Height, 0);
  std::int32_t value = 1;
  // One sign at most, and at least one digit.
  EXPECT_FALSE(ParseSignedDecimal("+-1", value));
  EXPECT_FALSE(ParseSignedDecimal("", value));
  // The smallest value has no positive counterpart in 32 bits, so it fails in a parser that reads
  // the digits first and negates them afterwards.
  EXPECT_TRUE(ParseSignedDecimal("-2147483648", value));
  EXPECT_EQ(value, INT32_MIN);
}

// Takes the vector by value so that a test can write the words as a braced list.
WriteParse Parse(std::vector<std::string_view> words) { return ParseWriteCommand(words); }

TEST(GanvixWriteCommand, ParsesOptionsAndNames) {
  const WriteParse parse = Parse({"cfg", "-4", "10", "400", "300", "a.dic", "--items", "12", "b.dic", "--incremental",
                                  "--editable", "3", "c.dic", "--", "--items"});
  ASSERT_TRUE(parse.ok()) << parse.Error;
  EXPECT_EQ(parse.Command.ConfigPath, "cfg");
  EXPECT_EQ(parse.Command.Place.X, -4);
  EXPECT_EQ(parse.Command.Place.Height, 300);
  ExpectSameChoices(Choices(12, true, {"a.dic", "b.dic", "c.dic", "--items"}, 3), parse.Command.Choices);

  const WriteParse plain = Parse({"cfg", "0", "0", "0", "0"});
  ASSERT_TRUE(plain.ok()) << plain.Error;
  ExpectSameChoices(Choices(5, false, {}, 0), plain.Command.Choices);
}

TEST(GanvixWriteCommand, RefusesBadWords) {
  // The box must have four numbers here, unlike PlaceFromWords, which reads missing or bad ones as
  // 0. With two names, slot 2 is the only one --editable may name, so 1, 3 and 9 are all refused.
  const std::vector<std::vector<std::string_view>> cases = {
      {"cfg", "0", "0", "0"},
      {"cfg", "0", "0", "0", "x"},
      {"cfg", "0", "0", "0", "0", "--items", "21"},
      {"cfg", "0", "0", "0", "0", "--items", "-1"},
      {"cfg", "0", "0", "0", "0", "--items", "five"},
      {"cfg", "0", "0", "0", "0", "--items"},
      {"cfg", "0", "0", "0", "0", "a", "b", "--editable", "1"},
      {"cfg", "0", "0", "0", "0", "a", "b", "--editable", "9"},
      {"cfg", "0", "0", "0", "0", "a", "b", "--editable", "3"},
      {"cfg", "0", "0", "0", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
      {"cfg", "0", "0", "0", "0", "--verbose"},
      {"cfg", "0", "0", "0", "0", "a\r\nb"},
  };
  for (const auto& words : cases) {
    SCOPED_TRACE(testing::PrintToString(words));
    const WriteParse parse = Parse(words);
    EXPECT_FALSE(parse.ok());
    // The last case carries a line end in the name itself; the message must not pass it on,
    // because the program reports errors in one line.
    EXPECT_EQ(parse.Error.find('\n'), std::string::npos);
  }
}

using ProgramRun = test::ToolRun;

ProgramRun RunGanvix(const std::vector<std::string>& arguments) { return test::RunProgram("ganvix12", arguments); }

TEST(GanvixProgram, WritesTheFileWithoutAWindow) {
  test::TempDir dir;
  const std::string config = dir.File("QUILDO.CFG");
  const ProgramRun run = RunGanvix({"--write", config, "-4", "10", "400", "300", "--items", "9", "--editable", "2",
                                    "--allow-missing", "a.dic", "b.dic"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(test::ReadBytes(config), "9\r\n0\r\n-4 10 400 300\r\na.dic\r\n!b.dic\r\n");

  // Bad usage reports one line and leaves the file as it was.
  const ProgramRun bad = RunGanvix({"--write", config, "0", "0", "0", "0", "--editable", "1", "a", "b"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(test::IsOneLine(bad.err)) << bad.err;
  EXPECT_EQ(test::ReadBytes(config), "9\r\n0\r\n-4 10 400 300\r\na.dic\r\n!b.dic\r\n");

  // Past the file-size limit the write fails like any other, without SIGXFSZ.
  ProgramRun tooLarge;
  {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lowered = saved;
    lowered.rlim_cur = 200;                                 // room for the message on standard error, not for the file
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // for this process's own writes
    setrlimit(RLIMIT_FSIZE, &lowered);
    tooLarge =
        RunGanvix({"--write", dir.File("big.cfg"), "-4", "10", "400", "300", "--allow-missing", std::string(250, 'a')});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_EQ(tooLarge.exitCode, 2) << tooLarge.err;
  EXPECT_TRUE(test::IsOneLine(tooLarge.err)) << tooLarge.err;

  // A folder cannot be made below a file.
  const ProgramRun unwritable = RunGanvix({"--write", dir.File("QUILDO.CFG/such/QUILDO.CFG"), "0", "0", "0", "0"});
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_TRUE(test::IsOneLine(unwritable.err)) << unwritable.err;
}

TEST(GanvixProgram, RefusesNamesOfFilesThatAreNotThere) {
  test::TempDir dir;
  const std::string config = dir.File("QUILDO.CFG");
  const std::string there = dir.File("there.dic");
  test::WriteBytes(there, "");
  const ProgramRun refused = RunGanvix({"--write", config, "0", "0", "1", "1", there, dir.File("gone.dic")});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err, "ganvix12: " + dir.File("gone.dic") +
                             ": no such file; nothing was written (--allow-missing writes the name anyway)\n");
  EXPECT_FALSE(std::filesystem::exists(config));
  const ProgramRun taken = RunGanvix({"--write", config, "0", "0", "1", "1", there});
  EXPECT_EQ(taken.exitCode, 0) << taken.err;
}

// The first save into the user's configuration folder makes it, for the
// user alone.
TEST(GanvixProgram, MakesTheMissingFoldersOfTheFile) {
  test::TempDir dir;
  const std::string config = dir.File("config-home/quildo/QUILDO.CFG");
  const ProgramRun run = RunGanvix({"--write", config, "1", "2", "3", "4", "--allow-missing", "a.dic"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(config), "5\r\n0\r\n1 2 3 4\r\na.dic\r\n");
  for (const char* folder : {"config-home", "config-home/quildo"}) {
    struct stat st {};
    ASSERT_EQ(stat(dir.File(folder).c_str(), &st), 0) << folder;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
}

TEST(GanvixWindowCommand, TheBoxThenTheNamesAfterTheMark) {
  // The first "--" ends the box. The second is a name, and the "!" stays on its name at this
  // stage; StartingChoices gives it its meaning later.
  const std::vector<std::string_view> words = {"cfg", "-4", "10", "400", "300", "--", "/my dicts/a.dic", "--", "!b"};
  const WindowCommand command = ParseWindowCommand(words, "default");
  EXPECT_EQ(command.ConfigPath, "cfg");
  EXPECT_EQ(command.Place.X, -4);
  EXPECT_EQ(command.Place.Height, 300);
  ASSERT_TRUE(command.Dictionaries.has_value());
  EXPECT_EQ(*command.Dictionaries, (std::vector<std::string>{"/my dicts/a.dic", "--", "!b"}));

  const std::vector<std::string_view> plain = {"cfg", "1", "2", "3", "4"};
  // Without the mark there is no list at all, which is different from an empty one:
  // StartingChoices then keeps the names of the file.
  EXPECT_FALSE(ParseWindowCommand(plain, "default").Dictionaries.has_value());
  // A short box before the mark: the missing values are 0, the names stay names.
  const std::vector<std::string_view> shortBox = {"cfg", "7", "--", "a.dic"};
  const WindowCommand shortCommand = ParseWindowCommand(shortBox, "default");
  EXPECT_EQ(shortCommand.Place.X, 7);
  EXPECT_EQ(shortCommand.Place.Y, 0);
  EXPECT_EQ(*shortCommand.Dictionaries, std::vector<std::string>{"a.dic"});
  // No words at all: the program's own configuration file.
  EXPECT_EQ(ParseWindowCommand({}, "default").ConfigPath, "default");
}

TEST(GanvixWindowCommand, GivenNamesReplaceTheFilesAndKeepItsSettings) {
  const ConfigChoices file = Choices(12, true, {"file.dic", "other.dic"}, 2);
  ExpectSameChoices(file, StartingChoices(file, std::nullopt));
  // The items and the mode come from the file, the names and the mark from the command line. The
  // "!" on the second name is taken off and turned into slot 2.
  ExpectSameChoices(Choices(12, true, {"/my dicts/a.dic", "b.dic"}, 2),
                    StartingChoices(file, std::vector<std::string>{"/my dicts/a.dic", "!b.dic"}));
  // On the first name the "!" belongs to the file name, as in the configuration file. The file's
  // own slot 2 must not carry over to the new list.
  ExpectSameChoices(Choices(12, true, {"!a.dic"}, 0), StartingChoices(file, std::vector<std::string>{"!a.dic"}));
}

TEST(GanvixPlacement, CentredOverTheMainWindowAndWhollyOnTheScreen) {
  const ScreenRect desktop{0, 0, 1024, 768};
  const ScreenRect screen{0, 0, 1024, 740};  // a panel below
  // PM-style: a main window 400 x 200 standing on the bottom of the screen.
  const ScreenRect main = MainWindowRect({100, 0, 400, 200}, desktop);
  EXPECT_EQ(main.Y, 568);
  // Across, 100 + (400 - 300) / 2 = 150. Down, centring gives 568 + (200 - 500) / 2 = 418, whose
  // bottom at 918 is below 740, so the window moves up to 740 - 500 = 240.
  const ScreenPoint corner = PlaceOnScreen(main, 300, 500, screen);
  EXPECT_EQ(corner.X, 150);
  EXPECT_EQ(corner.Y, 240);  // moved up: its bottom on the panel's top
  // Centred when it fits.
  const ScreenPoint centred = PlaceOnScreen({300, 200, 400, 300}, 200, 100, screen);
  EXPECT_EQ(centred.X, 400);
  EXPECT_EQ(centred.Y, 300);
  // Off to the left and the top, and on a second screen at x 1024.
  EXPECT_EQ(PlaceOnScreen({-300, -50, 200, 100}, 300, 300, screen).X, 0);
  EXPECT_EQ(PlaceOnScreen({-300, -50, 200, 100}, 300, 300, screen).Y, 0);
  const ScreenRect second{1024, 0, 800, 600};
  // Centring gives 1700 - 50 = 1650, which would end at 1950. The second screen ends at 1024 + 800
  // = 1824, so X becomes 1824 - 300 = 1524.
  EXPECT_EQ(PlaceOnScreen({1700, 100, 200, 100}, 300, 200, second).X, 1524);
  // Larger than the screen: its top-left corner on it.
  EXPECT_EQ(PlaceOnScreen(main, 2000, 1000, screen).X, 0);
  EXPECT_EQ(PlaceOnScreen(main, 2000, 1000, screen).Y, 0);
}

}  // namespace
}  // namespace quildo::ganvix12
