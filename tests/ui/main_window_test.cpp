// The main window on Qt's offscreen platform, through the window layer:
// look-ups, the action button's label, the guards, start-up and resizing.

#include <gtest/gtest.h>

#include <filesystem>

#include <signal.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "app/dictionary_set.h"
#include "dict/builder.h"
#include "dict/entry_reader.h"
#include "os/cp932.h"
#include "pm/application.h"
#include "pm/dialog_frame.h"
#include "pm/hooks.h"
#include "pm/messages.h"
#include "pm/qt_text.h"
#include "pm/window.h"
#include "pm/window_object.h"
#include "search/search_text.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/result_display.h"
#include "window_layer.h"

namespace quildo::ui {
namespace {

using test::RunUntil;

using resources::GetText;
using resources::TextId;

[[maybe_unused]] ::testing::Environment* const layer = ::testing::AddGlobalTestEnvironment(new test::WindowLayer);

// The text that names a block and its index position, as the window fills it in.
std::string BlockPlace(unsigned indexPos, unsigned block) {
  std::string note(GetText(TextId::BlockPlaceNote));
  note.replace(note.find("%1"), 2, std::to_string(indexPos));
  note.replace(note.find("%2"), 2, std::to_string(block));
  return note;
}

void Flush() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::SetMessageBoxHook([this](const pm::MessageBoxCall& call) {
      boxes.push_back(call);
      return pm::MBID_OK;
    });
    // A dialog the test does not answer is closed at once.
    pm::SetDialogHook([](std::uint16_t, pm::HWND) {});
    settings.ConfigLoaded = true;
    settings.LexFile(1) = Text(test::SamplesDir() + "/english-japanese.dic");
    settings.LexCount = 1;
  }
  void TearDown() override { test::CloseWindow(window, set); }
  bool Open() {
    if (settings.LexCount >= 1 && settings.LexCount <= app::kLexSlots) set.Open(settings);
    window = std::make_unique<MainWindow>(settings, set, preferences);
    const bool created = window->Create();
    Flush();
    return created;
  }
  pm::HWND Frame() const { return window->Handle(); }
  std::string Pane() const { return pm::WinQueryDlgItemText(Frame(), kResultPaneId, 65536); }
  std::string Label() const { return pm::WinQueryDlgItemText(Frame(), kActionButtonId, 64); }

  app::Settings settings;
  app::DictionarySet set;
  app::PreferencesFile preferences;
  std::unique_ptr<MainWindow> window;
  std::vector<pm::MessageBoxCall> boxes;
};

TEST_F(Window, TheActionButtonLooksTheFieldUpAndThePaneShowsTheList) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(boxes.empty());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  EXPECT_EQ(Pane().rfind("*bank ", 0), 0u) << Pane();
  EXPECT_EQ(Pane(), window->Workers().LatestLookup()->ListText);
}

// A look-up's message handled once a newer list is shown, with the length
// of its own list, leaves the newer one whole.
TEST_F(Window, AnOlderMessageLeavesTheNewestListWhole) {
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  const std::string list = window->Workers().LatestLookup()->ListText;
  ASSERT_GT(list.size(), 3u);
  pm::WinSendMsg(Frame(), search::WM_LOOKUPDONE, 3, 0);
  EXPECT_EQ(Pane(), list);
}

std::string NotFoundLine(const std::string& term) {
  std::string line(GetText(TextId::NotFoundNotice));
  return line.replace(line.find("%1"), 2, term) + "\r\n";
}

// A term that nothing begins with gets a line that says so above the list,
// whether the list changed (the words after it) or stayed (none follow);
// the next term that is found takes the line away.
TEST_F(Window, ATermThatIsNotFoundIsSaidSoUntilOneIsFound) {
  ASSERT_TRUE(Open());
  const auto lookUp = [&](const std::string& term, const std::string& paneStart) {
    pm::WinSetDlgItemText(Frame(), kSearchFieldId, term);
    pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
    return RunUntil([&] { return Pane().rfind(paneStart, 0) == 0; });
  };
  ASSERT_TRUE(lookUp("bank", "*bank ")) << Pane();
  EXPECT_EQ(window->Notice(), "");
  ASSERT_TRUE(lookUp("bankzzz", NotFoundLine("bankzzz"))) << Pane();
  const std::string following = Pane().substr(NotFoundLine("bankzzz").size());
  EXPECT_EQ(following, window->Workers().LatestLookup()->ListText);
  EXPECT_FALSE(following.empty());
  // Nothing sorts after it: the list stays, under the line.
  ASSERT_TRUE(lookUp("zzzzzzzz", NotFoundLine("zzzzzzzz"))) << Pane();
  EXPECT_EQ(Pane().substr(NotFoundLine("zzzzzzzz").size()), following);
  ASSERT_TRUE(lookUp("bank", "*bank ")) << Pane();
  EXPECT_EQ(window->Notice(), "");
  EXPECT_EQ(Pane(), window->Workers().LatestLookup()->ListText);
}

// With the pane's cursor on a line, the button reading "詳細" builds that
// line's details.
TEST_F(Window, TheDetailsAreThoseOfTheLineUnderTheCursor) {
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  const auto shown = window->Workers().LatestLookup();
  const auto offset = static_cast<std::int16_t>(
      pm::WinSendDlgItemMsg(Frame(), kResultPaneId, pm::MLM_QUERYSEL, pm::MLFQS_CURSORSEL, 0));
  const std::uint8_t entry = EntryAtCursor(shown->List, offset);
  ASSERT_NE(entry, 0);
  pm::WinSendMsg(Frame(), pm::WM_CONTROL, pm::MpFrom2Short(kResultPaneId, pm::MLN_SETFOCUS), 0);
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  const std::string heading = std::string(GetText(TextId::WordHeading)) + "\r\n";
  EXPECT_EQ(window->DetailsText().rfind(heading + shown->List.Entries[entry].Word.str() + "\r\n", 0), 0u)
      << window->DetailsText();
}

QWidget* Widget(pm::HWND frame, std::uint16_t id) { return pm::FindWindow(pm::WinWindowFromID(frame, id))->Widget(); }

// The pane's line that contains part, as a cursor at its start; a null
// cursor when none does.
QTextCursor PaneLineWith(pm::HWND frame, const std::string& part) {
  auto* pane = static_cast<QPlainTextEdit*>(Widget(frame, kResultPaneId));
  for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
    if (block.text().contains(QString::fromStdString(part))) return QTextCursor(block);
  }
  return {};
}

// With two dictionaries each line names its own: the file's name without
// its extension, or the slot's name in the preferences; the details of a
// line name its dictionary's file in full. The preferences can turn the
// names off, leaving the list text as the engine wrote it.
TEST_F(Window, EachLineOfTheListNamesItsDictionary) {
  const std::string extra = test::SamplesDir() + "/english-japanese-extra.dic";
  settings.LexFile(2) = Text(extra);
  settings.LexCount = 2;
  preferences.Values.ShortNames[2] = "computing";
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bug");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  EXPECT_NE(Pane().find("*bug [computing] "), std::string::npos) << Pane();
  EXPECT_NE(Pane().find(" [english-japanese] "), std::string::npos) << Pane();
  // The details are those of the line the cursor is on, tags and all.
  QTextCursor line = PaneLineWith(Frame(), "[computing]");
  ASSERT_FALSE(line.isNull()) << Pane();
  line.movePosition(QTextCursor::EndOfBlock);
  static_cast<QPlainTextEdit*>(Widget(Frame(), kResultPaneId))->setTextCursor(line);
  pm::WinSendMsg(Frame(), pm::WM_CONTROL, pm::MpFrom2Short(kResultPaneId, pm::MLN_SETFOCUS), 0);
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  const std::string details = window->DetailsText();
  EXPECT_EQ(details.rfind(std::string(GetText(TextId::WordHeading)) + "\r\nbug\r\n", 0), 0u) << details;
  EXPECT_NE(details.find(*os::Cp932FromUtf8("バグ")), std::string::npos) << details;
  EXPECT_NE(details.find(std::string(GetText(TextId::SourceHeading)) + "\r\ncomputing (" + extra + ")"),
            std::string::npos)
      << details;
  TearDown();
  SetUp();
  settings.LexFile(2) = Text(extra);
  settings.LexCount = 2;
  preferences.Values.Sources = false;
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bug");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  EXPECT_EQ(Pane(), window->Workers().LatestLookup()->ListText);
}

// The bold characters of each of the pane's lines, one string a line.
std::vector<std::string> BoldOfEachLine(pm::HWND frame) {
  auto* pane = static_cast<QPlainTextEdit*>(Widget(frame, kResultPaneId));
  std::vector<std::string> lines;
  for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
    QString bold;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().fontWeight() >= QFont::Bold) bold += it.fragment().text();
    }
    lines.push_back(bold.toStdString());
  }
  return lines;
}

// The headword of each line is bold; its mark, its dictionary's name, its
// translation and the notice above the list are not.
TEST_F(Window, TheHeadwordOfEachLineIsSetInBold) {
  struct Case {
    const char* term;
    bool twoDictionaries;
    bool notice;
  };
  for (const Case c : {Case{"bank", false, false}, Case{"bug", true, false}, Case{"bankzzz", false, true}}) {
    SCOPED_TRACE(c.term);
    TearDown();
    SetUp();
    if (c.twoDictionaries) {
      settings.LexFile(2) = Text(test::SamplesDir() + "/english-japanese-extra.dic");
      settings.LexCount = 2;
    }
    ASSERT_TRUE(Open());
    pm::WinSetDlgItemText(Frame(), kSearchFieldId, c.term);
    pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
    ASSERT_TRUE(RunUntil([&] { return !Pane().empty() && window->Notice().empty() != c.notice; })) << Pane();
    const auto shown = window->Workers().LatestLookup();
    ASSERT_GE(shown->List.Count, 2);
    std::vector<std::string> expected;
    if (c.notice) expected.emplace_back();
    for (std::uint8_t i = 1; i <= shown->List.Count; ++i) {
      expected.push_back(pm::QStringFromCp932(shown->List.Entries[i].Word.view()).toStdString());
    }
    expected.emplace_back();  // after the last line end
    EXPECT_EQ(BoldOfEachLine(Frame()), expected) << Pane();
  }
}

// The parts of a divided dictionary are named as one, and a dictionary in
// parts alone is named not at all.
TEST_F(Window, ThePartsOfADividedDictionaryGoByOneName) {
  test::TempDir dir;
  for (const char* part : {"words.dic", "words-2.dic"}) {
    std::filesystem::copy_file(test::SamplesDir() + "/english-japanese-extra.dic", dir.File(part));
  }
  settings.LexFile(1) = Text(dir.File("words.dic"));
  settings.LexFile(2) = Text(dir.File("words-2.dic"));
  settings.LexFile(3) = Text(test::SamplesDir() + "/english-japanese.dic");
  settings.LexCount = 3;
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bug");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  EXPECT_NE(Pane().find("*bug [words] "), std::string::npos) << Pane();
  EXPECT_EQ(Pane().find("[words-2]"), std::string::npos) << Pane();
  TearDown();
  SetUp();
  settings.LexFile(1) = Text(dir.File("words.dic"));
  settings.LexFile(2) = Text(dir.File("words-2.dic"));
  settings.LexCount = 2;
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bug");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  EXPECT_EQ(Pane(), window->Workers().LatestLookup()->ListText);
}

// Keys typed into the real field, as a user would.
TEST_F(Window, TypingAWordAndPressingEnterLooksItUp) {
  ASSERT_TRUE(Open());
  QWidget* field = Widget(Frame(), kSearchFieldId);
  QTest::keyClicks(field, "bank");
  Flush();
  EXPECT_TRUE(Pane().empty());  // normal mode: typing alone starts nothing
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  EXPECT_EQ(Pane().rfind("*bank ", 0), 0u) << Pane();
}

TEST_F(Window, TheLabelFollowsTheRealFocus) {
  ASSERT_TRUE(Open());
  QWidget* frame = pm::FindWindow(Frame())->Widget();
  frame->activateWindow();
  pm::WinSetFocus(pm::WinWindowFromID(Frame(), kResultPaneId));
  Flush();
  EXPECT_EQ(Label(), GetText(TextId::DetailsLabel));
  pm::WinSetFocus(pm::WinWindowFromID(Frame(), kSearchFieldId));
  Flush();
  EXPECT_EQ(Label(), GetText(TextId::SearchLabel));
}

TEST_F(Window, UnderIncrementalSearchEveryKeyLooksUpEscIncluded) {
  settings.RunMode = app::RunModes::IncMode;
  ASSERT_TRUE(Open());
  QWidget* field = Widget(Frame(), kSearchFieldId);
  QTest::keyClicks(field, "ban");
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty() && !window->Workers().LookupBusy(); }));
  window->Workers().WaitForWorkers();
  Flush();
  QTest::keyClick(field, Qt::Key_Escape);
  Flush();
  EXPECT_EQ(pm::WinQueryDlgItemText(Frame(), kSearchFieldId, 256), "");
  // The emptied field was looked up too: the merged list from the start.
  ASSERT_TRUE(RunUntil([&] { return window->Workers().LookupTerm().empty() && !window->Workers().LookupBusy(); }));
}

// The pane counts its cursor in CP932 bytes, CR LF as two: the end of a line
// of double-byte text and the start of the next give that line's entry,
// one character further the next entry.
TEST_F(Window, TheCursorOfADoubleByteLineFindsItsEntry) {
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  const auto shown = window->Workers().LatestLookup();
  ASSERT_GE(shown->List.Count, 2);
  auto* pane = static_cast<QPlainTextEdit*>(Widget(Frame(), kResultPaneId));
  const int firstLineChars = pane->document()->firstBlock().length() - 1;
  struct Place {
    int position;
    std::uint8_t entry;
  };
  for (const Place place : {Place{firstLineChars, 1}, Place{firstLineChars + 1, 1}, Place{firstLineChars + 2, 2}}) {
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(place.position);
    pane->setTextCursor(cursor);
    pm::WinSendMsg(Frame(), pm::WM_CONTROL, pm::MpFrom2Short(kResultPaneId, pm::MLN_SETFOCUS), 0);
    pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
    const ResultEntry& e = shown->List.Entries[place.entry];
    const std::string expected = std::string(GetText(TextId::WordHeading)) + "\r\n" + e.Word.str() + "\r\n" +
                                 std::string(GetText(TextId::MeaningHeading)) + "\r\n" + e.Translation.str() + "\r\n";
    EXPECT_EQ(window->DetailsText().rfind(expected, 0), 0u) << place.position;
  }
}

TEST_F(Window, UnderIncrementalSearchEveryChangeLooksUp) {
  settings.RunMode = app::RunModes::IncMode;
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "appl");
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  EXPECT_EQ(window->Workers().LookupTerm(), Text("appl"));
}

// Under incremental search an input method's composition looks nothing up,
// not even where it took the place of the field's selected word; the word
// it commits is looked up.
TEST_F(Window, AnInputMethodsCompositionIsLookedUpWhenCommitted) {
  std::vector<BuildEntry> entries;
  for (const char* word : {"bank", "たべもの", "食べる", "食べ物"}) {
    entries.push_back({Text(*os::Cp932FromUtf8(word)), Text("t"), Text()});
  }
  const BuildResult built = BuildDictionary(entries, BuildOptions());
  ASSERT_EQ(built.Failure, BuildFailure::None) << built.Message;
  test::TempDir dir;
  const std::string file = dir.File("japanese.dic");
  test::WriteBytes(file, std::string(built.Bytes.begin(), built.Bytes.end()));
  settings.LexFile(1) = Text(file);
  settings.RunMode = app::RunModes::IncMode;
  ASSERT_TRUE(Open());
  auto* field = static_cast<QLineEdit*>(Widget(Frame(), kSearchFieldId));
  const auto settled = [&] {
    Flush();
    window->Workers().WaitForWorkers();
    Flush();
  };
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty() && !window->Workers().LookupBusy(); }));
  settled();
  const std::string bankList = Pane();
  ASSERT_EQ(bankList.rfind("*bank t\r\n", 0), 0u) << bankList;
  field->selectAll();
  const auto compose = [&](const char* preedit, const char* commit) {
    QInputMethodEvent event(QString::fromUtf8(preedit), {});
    event.setCommitString(QString::fromUtf8(commit));
    QApplication::sendEvent(field, &event);
    settled();
  };
  compose("たべ", "");
  EXPECT_EQ(window->Workers().LookupTerm(), Text("bank"));
  EXPECT_EQ(Pane(), bankList);
  compose("", "食べ");
  ASSERT_TRUE(RunUntil([&] { return Pane() != bankList && !window->Workers().LookupBusy(); }));
  EXPECT_EQ(window->Workers().LookupTerm(), Text(*os::Cp932FromUtf8("食べ")));
  EXPECT_EQ(Pane().rfind(" " + *os::Cp932FromUtf8("食べる") + " t\r\n", 0), 0u) << Pane();
}

TEST_F(Window, TheLabelFollowsTheFocus) {
  ASSERT_TRUE(Open());
  pm::WinSendMsg(Frame(), pm::WM_CONTROL, pm::MpFrom2Short(kResultPaneId, pm::MLN_SETFOCUS), 0);
  EXPECT_EQ(window->ActionMode(), MainWindow::ButtonMode::Details);
  EXPECT_EQ(Label(), GetText(TextId::DetailsLabel));
  pm::WinSendMsg(Frame(), pm::WM_CONTROL, pm::MpFrom2Short(kSearchFieldId, pm::EN_CHANGE), 0);
  EXPECT_EQ(window->ActionMode(), MainWindow::ButtonMode::Search);
  EXPECT_EQ(Label(), GetText(TextId::SearchLabel));
}

TEST_F(Window, EditCommandsAreGuarded) {
  ASSERT_TRUE(Open());
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kAddCommand, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, GetText(TextId::NotEditableText));
  EXPECT_EQ(boxes[0].Title, GetText(TextId::NotEditableTitle));
  EXPECT_EQ(boxes[0].Id, 1);
}

// The menu's shortcuts, as the frame holds them.
std::vector<QKeySequence> MenuShortcuts(pm::HWND frame) {
  std::vector<QKeySequence> keys;
  for (const QAction* action : pm::FindWindow(frame)->Widget()->actions()) {
    if (!action->shortcut().isEmpty()) keys.push_back(action->shortcut());
  }
  return keys;
}

// In the result pane, as in the field, Ctrl+A and Ctrl+C select and copy;
// the edit commands have keys of their own that work from there too.
TEST_F(Window, ResultsCanBeCopiedAndTheEditCommandsKeepTheirKeys) {
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  QWidget* pane = Widget(Frame(), kResultPaneId);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(boxes.empty());  // no edit command ran
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            static_cast<QPlainTextEdit*>(pane)->toPlainText().toStdString());
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("*bank ")));
  // Add, delete and change, each from the pane: refused for want of an
  // editable dictionary, so each shows the box once.
  for (const auto key : {Qt::Key_N, Qt::Key_D, Qt::Key_C}) {
    QTest::keyClick(pane, key, Qt::ControlModifier | Qt::ShiftModifier);
  }
  ASSERT_EQ(boxes.size(), 3u);
  for (const pm::MessageBoxCall& box : boxes) EXPECT_EQ(box.Text, GetText(TextId::NotEditableText));
}

// No key of the menu is one that a text control uses, on this platform or
// on X11 (where Ctrl+D deletes, Ctrl+E and Ctrl+K move and cut, Ctrl+U
// deletes the line).
TEST_F(Window, TheMenuTakesNoKeyOfTheTextControls) {
  ASSERT_TRUE(Open());
  const std::vector<QKeySequence> keys = MenuShortcuts(Frame());
  ASSERT_EQ(keys.size(), 14u);
  const QKeySequence::StandardKey textKeys[] = {QKeySequence::SelectAll,
                                                QKeySequence::Copy,
                                                QKeySequence::Cut,
                                                QKeySequence::Paste,
                                                QKeySequence::Undo,
                                                QKeySequence::Redo,
                                                QKeySequence::Delete,
                                                QKeySequence::Deselect,
                                                QKeySequence::Backspace,
                                                QKeySequence::DeleteEndOfLine,
                                                QKeySequence::DeleteCompleteLine,
                                                QKeySequence::DeleteStartOfWord,
                                                QKeySequence::DeleteEndOfWord,
                                                QKeySequence::MoveToEndOfLine,
                                                QKeySequence::MoveToStartOfLine,
                                                QKeySequence::SelectEndOfLine,
                                                QKeySequence::SelectStartOfLine,
                                                QKeySequence::InsertLineSeparator,
                                                QKeySequence::InsertParagraphSeparator};
  std::vector<QKeySequence> taken = {QKeySequence(QStringLiteral("Ctrl+D")), QKeySequence(QStringLiteral("Ctrl+E")),
                                     QKeySequence(QStringLiteral("Ctrl+K")), QKeySequence(QStringLiteral("Ctrl+U"))};
  for (const QKeySequence::StandardKey k : textKeys) {
    for (const QKeySequence& bound : QKeySequence::keyBindings(k)) taken.push_back(bound);
  }
  for (const QKeySequence& key : keys) {
    EXPECT_EQ(std::count(taken.begin(), taken.end(), key), 0) << key.toString().toStdString();
  }
}

TEST_F(Window, ModifyWantsALookUpOfTheFirstWordFirst) {
  settings.LexFile(2) = Text("!" + test::SamplesDir() + "/english-japanese-extra.dic");
  settings.LexCount = 2;
  ASSERT_TRUE(Open());
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kModifyCommand, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, GetText(TextId::SearchFirstText));
  EXPECT_EQ(boxes[0].Title, GetText(TextId::SearchFirstTitle));
}

TEST_F(Window, StartUpChecks) {
  settings.ConfigLoaded = false;
  ASSERT_TRUE(Open());  // the notice, then a normal start
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, GetText(TextId::NoConfigText));
  EXPECT_EQ(boxes[0].Title, GetText(TextId::StartupTitle));
}

// Nine names are told that eight is the limit.
TEST_F(Window, NoDictionaryListEndsTheProgram) {
  std::string tooMany(GetText(TextId::TooManyDictionariesText));
  tooMany.replace(tooMany.find("%1"), 2, "9");
  for (const auto& [count, text] : std::vector<std::pair<std::int32_t, std::string>>{
           {0, std::string(GetText(TextId::NoDictionaryText))}, {9, tooMany}}) {
    settings.LexCount = count;
    boxes.clear();
    EXPECT_FALSE(Open()) << count;
    ASSERT_EQ(boxes.size(), 1u) << count;
    EXPECT_EQ(boxes[0].Text, text);
    // No window is left for the program's entry to tear down.
    EXPECT_EQ(window->Handle(), pm::kNullHandle);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    TearDown();
    SetUp();
  }
}

TEST_F(Window, DictionariesThatCannotBeOpenedAreListedOnce) {
  settings.LexFile(2) = Text("/nonexistent/gone.dic");
  settings.LexCount = 2;
  ASSERT_TRUE(Open());
  ASSERT_EQ(boxes.size(), 1u);
  const std::string expected = std::string(GetText(TextId::UnusableDictionariesText)) +
                               "\r\n/nonexistent/gone.dic: " + std::string(GetText(TextId::NotFoundReason));
  EXPECT_EQ(boxes[0].Text, expected);
}

// A copy of a sample cut short, a FIFO and a missing file: one box lists the
// two that cannot be used, then the damaged one, which still opens and looks
// up what its remaining blocks hold.
TEST_F(Window, DictionariesWithADamagedIndexAreListedAndStillOpen) {
  test::TempDir dir;
  const std::string sample = test::ReadBytes(test::SamplesDir() + "/english-japanese-extra.dic");
  const std::string cut = dir.File("cut.dic");
  test::WriteBytes(cut, sample.substr(0, sample.size() - 100));
  const std::string fifo = dir.File("pipe.dic");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  settings.LexFile(2) = Text(cut);
  settings.LexFile(3) = Text(fifo);
  settings.LexFile(4) = Text("/nonexistent/gone.dic");
  settings.LexCount = 4;
  ASSERT_TRUE(Open());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Title, GetText(TextId::StartupTitle));
  const std::string expected = std::string(GetText(TextId::UnusableDictionariesText)) + "\r\n" + fifo + ": " +
                               std::string(GetText(TextId::NotRegularFileReason)) +
                               "\r\n/nonexistent/gone.dic: " + std::string(GetText(TextId::NotFoundReason)) + "\r\n" +
                               std::string(GetText(TextId::DamagedDictionariesText)) + "\r\n" + cut + ": " +
                               std::string(GetText(TextId::FileCutShortDamage)) +
                               BlockPlace(set.Slot(2).IndexCount(), set.Slot(2).IndexBlock(set.Slot(2).IndexCount())) +
                               "\r\n" + std::string(GetText(TextId::DamagedRepairHint));
  EXPECT_EQ(boxes[0].Text, expected);
  EXPECT_TRUE(set.Slot(2).Status().Ok());
  EXPECT_GT(set.Slot(2).IndexCount(), 0);
}

TEST_F(Window, TheClipboardSearchPutsAtMost255BytesInTheFieldAndLooksUp) {
  ASSERT_TRUE(Open());
  QGuiApplication::clipboard()->setText(QString(300, QChar('w')));
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kClipboardCommand, 0);
  EXPECT_EQ(pm::WinQueryDlgItemText(Frame(), kSearchFieldId, 512), std::string(255, 'w'));
  EXPECT_EQ(window->Workers().LookupTerm(), Text(std::string(254, 'w')));  // the field is read as 254 bytes
  window->Workers().WaitForWorkers();
}

// A character CP932 cannot hold is named (by its code, as a box shows
// CP932 only) and left out: the rest is looked up, or with none, nothing.
TEST_F(Window, TheClipboardSearchNamesACharacterItCannotTake) {
  ASSERT_TRUE(Open());
  const auto named = [](TextId id, const std::string& code) {
    std::string text(GetText(id));
    return text.replace(text.find("%1"), 2, code);
  };
  struct Case {
    const char* clipboard;
    std::string field, box;
  };
  for (const Case& c : {Case{"café", "caf", named(TextId::ClipboardRefusedText, "U+00E9")},
                        Case{"\xF0\x9F\x98\x80", "caf", named(TextId::ClipboardNothingText, "U+1F600")}}) {
    SCOPED_TRACE(c.clipboard);
    boxes.clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    pm::WinSendMsg(Frame(), pm::WM_COMMAND, kClipboardCommand, 0);
    window->Workers().WaitForWorkers();
    EXPECT_EQ(pm::WinQueryDlgItemText(Frame(), kSearchFieldId, 512), c.field);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, c.box);
    EXPECT_EQ(boxes[0].Title, GetText(TextId::ClipboardTitle));
  }
}

// Text copied from elsewhere comes with a line end and blanks round it.
TEST_F(Window, TheClipboardSearchLooksUpTheFirstLineTrimmed) {
  ASSERT_TRUE(Open());
  QGuiApplication::clipboard()->setText(QStringLiteral(" apple \nbank\n"));
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kClipboardCommand, 0);
  EXPECT_EQ(pm::WinQueryDlgItemText(Frame(), kSearchFieldId, 512), "apple");
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  EXPECT_EQ(Pane().rfind("*apple ", 0), 0u) << Pane();
}

// A saved position and size are PM-style, from the bottom left.
TEST_F(Window, StartsAtTheSavedPositionAndSize) {
  settings.WinX = 40;
  settings.WinY = 10;
  settings.WinCX = 400;
  settings.WinCY = 300;
  ASSERT_TRUE(Open());
  pm::WindowPos pos;
  ASSERT_TRUE(pm::WinQueryWindowPos(Frame(), &pos));
  EXPECT_EQ((std::vector<int>{pos.X, pos.Y, pos.Cx, pos.Cy}), (std::vector<int>{40, 10, 400, 300}));
}

// The window ends while the full check still reads its eight large files,
// whose last blocks hold no entry: the check stops on the window's exit
// path, and no notice follows.
TEST_F(Window, ShutdownStopsTheFullCheckOfLargeFiles) {
  std::vector<BuildEntry> entries;
  for (int i = 0; i < 100000; ++i) {
    const std::string word = "w" + std::to_string(1000000 + i);
    entries.push_back({Text(word), Text("the translation of " + word), Text()});
  }
  BuildOptions options;
  options.BlockSize = 8192;
  const BuildResult built = BuildDictionary(entries, options);
  ASSERT_EQ(built.Failure, BuildFailure::None) << built.Message;
  std::string bytes(built.Bytes.begin(), built.Bytes.end());
  std::fill(bytes.end() - options.BlockSize, bytes.end(), '\0');
  test::TempDir dir;
  const std::string large = dir.File("large.dic");
  test::WriteBytes(large, bytes);
  for (std::uint8_t slot = 1; slot <= app::kLexSlots; ++slot) settings.LexFile(slot) = Text(large);
  settings.LexCount = app::kLexSlots;
  ASSERT_TRUE(Open());
  window->Shutdown();
  Flush();
  EXPECT_TRUE(boxes.empty());
}

// Dialogs are answered through the dialog hook as they open.
class Dialogs : public Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    pm::SetDialogHook([this](std::uint16_t id, pm::HWND dialog) {
      if (id == kMainDialogId) return;
      opened.push_back(id);
      if (answer) answer(id, dialog);
    });
  }
  void TearDown() override {
    pm::SetDialogHook(nullptr);
    Window::TearDown();
  }
  std::vector<std::uint16_t> opened;
  std::function<void(std::uint16_t, pm::HWND)> answer;
};

const std::string kGinkou = "\x8B\xE2\x8D\x73";  // 銀行

TEST_F(Dialogs, ATranslationSearchShowsItsHitsInTheResultDialog) {
  ASSERT_TRUE(Open());
  std::string shownText;
  answer = [&](std::uint16_t id, pm::HWND dialog) {
    if (id == kTranslationSearchDialogId) {
      pm::WinSetDlgItemText(dialog, kTranslationTermId, kGinkou);
      pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
    } else if (id == kTranslationResultDialogId) {
      shownText = pm::WinQueryDlgItemText(dialog, kTranslationResultId, 65536);
      pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
    }
  };
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kTranslationCommand, 0);
  ASSERT_TRUE(RunUntil([&] { return opened.size() == 2; }));
  EXPECT_EQ(opened, (std::vector<std::uint16_t>{kTranslationSearchDialogId, kTranslationResultDialogId}));
  EXPECT_NE(shownText.find("bank " + kGinkou + "\r\n"), std::string::npos) << shownText;
  EXPECT_TRUE(boxes.empty());
}

// From the keyboard alone: Down in the field goes into the list, and Enter
// there opens the details of the line the cursor is on.
TEST_F(Dialogs, DownLeavesTheFieldForTheListAndEnterThereShowsTheDetails) {
  ASSERT_TRUE(Open());
  std::string shown;
  answer = [&](std::uint16_t id, pm::HWND dialog) {
    if (id == kDetailsDialogId) shown = pm::WinQueryDlgItemText(dialog, kDetailsTextId, 4096);
  };
  QWidget* frame = pm::FindWindow(Frame())->Widget();
  frame->activateWindow();
  QWidget* field = Widget(Frame(), kSearchFieldId);
  field->setFocus();
  QTest::keyClicks(field, "bank");
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  QTest::keyClick(field, Qt::Key_Down);
  Flush();
  QWidget* pane = Widget(Frame(), kResultPaneId);
  EXPECT_EQ(QApplication::focusWidget(), pane);
  QTest::keyClick(pane, Qt::Key_Return);
  Flush();
  EXPECT_EQ(opened, std::vector<std::uint16_t>{kDetailsDialogId});
  EXPECT_EQ(shown.rfind(std::string(GetText(TextId::WordHeading)) + "\r\nbank\r\n", 0), 0u) << shown;
}

std::vector<int> PosOf(pm::HWND window) {
  pm::WindowPos pos;
  pm::WinQueryWindowPos(window, &pos);
  return {pos.X, pos.Y, pos.Cx, pos.Cy};
}

// The dialogs that show a text open over the main window, wherever it is,
// their text grows as the user makes them larger, and they keep the size
// they were left at in the preferences file for the next start.
TEST_F(Dialogs, TheTextDialogsOpenOverTheWindowGrowAndKeepTheirSize) {
  test::TempDir dir;
  preferences.Path = dir.File("quildo/preferences");
  ASSERT_TRUE(Open());
  pm::WinSetWindowPos(Frame(), pm::HWND_TOP, 300, 200, 500, 400, pm::SWP_MOVE | pm::SWP_SIZE);
  std::map<std::uint16_t, std::vector<int>> dialogAt, textBefore, textAfter;
  const auto measure = [&](std::uint16_t id, pm::HWND dialog, std::uint16_t textId) {
    dialogAt[id] = PosOf(dialog);
    textBefore[id] = PosOf(pm::WinWindowFromID(dialog, textId));
    pm::WinSetWindowPos(dialog, pm::HWND_TOP, 0, 0, dialogAt[id][2] + 100, dialogAt[id][3] + 60, pm::SWP_SIZE);
    textAfter[id] = PosOf(pm::WinWindowFromID(dialog, textId));
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
  };
  answer = [&](std::uint16_t id, pm::HWND dialog) {
    if (id == kDetailsDialogId) measure(id, dialog, kDetailsTextId);
    if (id == kTranslationResultDialogId) measure(id, dialog, kTranslationResultId);
    if (id == kTranslationSearchDialogId) {
      pm::WinSetDlgItemText(dialog, kTranslationTermId, kGinkou);
      pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
    }
  };
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  pm::WinSendMsg(Frame(), pm::WM_CONTROL, pm::MpFrom2Short(kResultPaneId, pm::MLN_SETFOCUS), 0);
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kTranslationCommand, 0);
  ASSERT_TRUE(RunUntil([&] { return dialogAt.size() == 2; }));
  for (const std::uint16_t id : {kDetailsDialogId, kTranslationResultDialogId}) {
    const std::vector<int>& at = dialogAt[id];
    // Halves of odd sizes round down.
    EXPECT_NEAR(at[0] + at[2] / 2.0, 300 + 500 / 2, 1) << id;
    EXPECT_NEAR(at[1] + at[3] / 2.0, 200 + 400 / 2, 1) << id;
    const std::vector<int>& before = textBefore[id];
    EXPECT_EQ(textAfter[id], (std::vector<int>{before[0], before[1], before[2] + 100, before[3] + 60})) << id;
  }
  const app::PreferencesRead saved = app::ReadPreferences(preferences.Path);
  EXPECT_EQ(saved.Values.DetailsSize,
            (app::WindowSize{dialogAt[kDetailsDialogId][2] + 100, dialogAt[kDetailsDialogId][3] + 60}));
  EXPECT_EQ(saved.Values.TranslationSize, (app::WindowSize{dialogAt[kTranslationResultDialogId][2] + 100,
                                                           dialogAt[kTranslationResultDialogId][3] + 60}));
  TearDown();
  SetUp();
  preferences.Values = saved.Values;
  std::vector<int> reopened;
  answer = [&](std::uint16_t id, pm::HWND dialog) {
    if (id == kDetailsDialogId) reopened = PosOf(dialog);
  };
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  pm::WinSendMsg(Frame(), pm::WM_CONTROL, pm::MpFrom2Short(kResultPaneId, pm::MLN_SETFOCUS), 0);
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_EQ(reopened.size(), 4u);
  EXPECT_EQ((app::WindowSize{reopened[2], reopened[3]}), saved.Values.DetailsSize);
}

// Enter or a double click on a line of the translation results opens that
// hit's details, its example and dictionary with them.
TEST_F(Dialogs, ALineOfTheTranslationResultsOpensItsDetails) {
  ASSERT_TRUE(Open());
  std::vector<std::string> details;
  answer = [&](std::uint16_t id, pm::HWND dialog) {
    if (id == kTranslationSearchDialogId) {
      pm::WinSetDlgItemText(dialog, kTranslationTermId, kGinkou);
      pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
    } else if (id == kTranslationResultDialogId) {
      auto* text = static_cast<QPlainTextEdit*>(Widget(dialog, kTranslationResultId));
      for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().startsWith("bank ")) continue;
        text->setTextCursor(QTextCursor(block));
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
        QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, text->cursorRect().center());
        break;
      }
      pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
    } else if (id == kDetailsDialogId) {
      details.push_back(pm::WinQueryDlgItemText(dialog, kDetailsTextId, 4096));
    }
  };
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kTranslationCommand, 0);
  ASSERT_TRUE(RunUntil([&] { return opened.size() >= 2 && opened.back() != kTranslationSearchDialogId; }));
  Flush();
  ASSERT_EQ(details.size(), 2u);
  for (const std::string& shown : details) {
    EXPECT_EQ(shown.rfind(std::string(GetText(TextId::WordHeading)) + "\r\nbank\r\n", 0), 0u) << shown;
    EXPECT_NE(shown.find(kGinkou), std::string::npos) << shown;
    EXPECT_NE(shown.find(std::string(GetText(TextId::SourceHeading)) + "\r\nenglish-japanese ("), std::string::npos)
        << shown;
  }
}

// Each hit of the translation results names its dictionary, the later
// slot's hits first as the search finds them.
TEST_F(Dialogs, TranslationResultsNameTheDictionaryOfEachLine) {
  settings.LexFile(2) = Text(test::SamplesDir() + "/english-japanese-extra.dic");
  settings.LexCount = 2;
  ASSERT_TRUE(Open());
  std::string shownText;
  answer = [&](std::uint16_t id, pm::HWND dialog) {
    if (id == kTranslationSearchDialogId) {
      pm::WinSetDlgItemText(dialog, kTranslationTermId, *os::Cp932FromUtf8("バ"));
      pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
    } else if (id == kTranslationResultDialogId) {
      shownText = pm::WinQueryDlgItemText(dialog, kTranslationResultId, 65536);
      pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
    }
  };
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kTranslationCommand, 0);
  ASSERT_TRUE(RunUntil([&] { return opened.size() == 2; }));
  const std::size_t bug = shownText.find("[english-japanese-extra] bug " + *os::Cp932FromUtf8("バグ"));
  const std::size_t bat = shownText.find("[english-japanese] bat " + *os::Cp932FromUtf8("バット"));
  ASSERT_NE(bug, std::string::npos) << shownText;
  ASSERT_NE(bat, std::string::npos) << shownText;
  EXPECT_LT(bug, bat);
}

// A term in more translations than the text holds: the result dialog says
// how many hits it does not show, the main dictionary's among them; with
// every hit shown the line stays empty.
TEST_F(Dialogs, TheTranslationResultSaysHowManyHitsItLeftOut) {
  std::vector<BuildEntry> entries;
  for (int i = 0; i < 3000; ++i) {
    const std::string word = "w" + std::to_string(10000 + i);
    entries.push_back({Text(word), Text(i < 2 ? "rare term" : "frequent term"), Text()});
  }
  const BuildResult built = BuildDictionary(entries, BuildOptions());
  ASSERT_EQ(built.Failure, BuildFailure::None) << built.Message;
  test::TempDir dir;
  const std::string file = dir.File("many.dic");
  test::WriteBytes(file, std::string(built.Bytes.begin(), built.Bytes.end()));
  settings.LexFile(1) = Text(file);
  settings.LexFile(2) = Text(file);
  settings.LexCount = 2;
  ASSERT_TRUE(Open());
  struct Case {
    std::string term;
    std::size_t hits;
  } cases[] = {{"frequent", 2 * 2998}, {"rare", 4}};
  for (const Case& c : cases) {
    std::string shownText;
    std::string notShownLine = "unread";
    opened.clear();
    answer = [&](std::uint16_t id, pm::HWND dialog) {
      if (id == kTranslationSearchDialogId) {
        pm::WinSetDlgItemText(dialog, kTranslationTermId, c.term);
        pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
      } else if (id == kTranslationResultDialogId) {
        shownText = pm::WinQueryDlgItemText(dialog, kTranslationResultId, 65536);
        notShownLine = pm::WinQueryDlgItemText(dialog, kTranslationNotShownId, 256);
        pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
      }
    };
    pm::WinSendMsg(Frame(), pm::WM_COMMAND, kTranslationCommand, 0);
    ASSERT_TRUE(RunUntil([&] { return opened.size() == 2; })) << c.term;
    const auto lines = static_cast<std::size_t>(std::count(shownText.begin(), shownText.end(), '\n'));
    EXPECT_EQ(lines < c.hits, c.term == "frequent") << lines;
    std::string expected;
    if (lines < c.hits) {
      EXPECT_GT(shownText.size(), search::kTranslationTextSize - 30) << c.term;
      expected = GetText(TextId::NotShownText);
      expected.replace(expected.find("%1"), 2, std::to_string(c.hits - lines));
    }
    EXPECT_EQ(notShownLine, expected) << c.term;
  }
  EXPECT_TRUE(boxes.empty());
}

// The box of the search dialog: "cat" in "concat" counts only without it.
TEST_F(Dialogs, TheWholeWordBoxKeepsALatinTermToWholeWords) {
  std::vector<BuildEntry> entries = {{Text("a"), Text("a cat"), Text()}, {Text("b"), Text("concat"), Text()}};
  const BuildResult built = BuildDictionary(entries, BuildOptions());
  ASSERT_EQ(built.Failure, BuildFailure::None) << built.Message;
  test::TempDir dir;
  const std::string file = dir.File("cats.dic");
  test::WriteBytes(file, std::string(built.Bytes.begin(), built.Bytes.end()));
  settings.LexFile(1) = Text(file);
  ASSERT_TRUE(Open());
  for (const bool wholeWord : {false, true}) {
    std::string shownText;
    opened.clear();
    answer = [&](std::uint16_t id, pm::HWND dialog) {
      if (id == kTranslationSearchDialogId) {
        pm::WinSetDlgItemText(dialog, kTranslationTermId, "cat");
        if (wholeWord) pm::WinSendDlgItemMsg(dialog, kWholeWordBoxId, pm::BM_SETCHECK, 1, 0);
        pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
      } else if (id == kTranslationResultDialogId) {
        shownText = pm::WinQueryDlgItemText(dialog, kTranslationResultId, 65536);
        pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
      }
    };
    pm::WinSendMsg(Frame(), pm::WM_COMMAND, kTranslationCommand, 0);
    ASSERT_TRUE(RunUntil([&] { return opened.size() == 2; })) << wholeWord;
    EXPECT_EQ(shownText, wholeWord ? "a a cat\r\n" : "b concat\r\na a cat\r\n");
  }
}

TEST_F(Dialogs, ATranslationSearchWithoutHitsSaysSoAndACancelledOneStartsNothing) {
  ASSERT_TRUE(Open());
  answer = [&](std::uint16_t, pm::HWND dialog) {
    pm::WinSetDlgItemText(dialog, kTranslationTermId, "no such translation");
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
  };
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kTranslationCommand, 0);
  ASSERT_TRUE(RunUntil([&] { return !boxes.empty(); }));
  EXPECT_EQ(boxes[0].Text, GetText(TextId::NothingFoundText));
  EXPECT_EQ(boxes[0].Title, GetText(TextId::TranslationSearchTitle));
  answer = [&](std::uint16_t, pm::HWND dialog) { pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_CANCEL, 0); };
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kTranslationCommand, 0);
  EXPECT_TRUE(window->Workers().TranslationTerm().empty());
  EXPECT_FALSE(window->Workers().TranslationBusy());
}

// Esc does not close the search settings; OK with the box ticked makes
// typing look up at once.
TEST_F(Dialogs, SearchSettingsSwitchIncrementalSearch) {
  ASSERT_TRUE(Open());
  std::vector<pm::MRESULT> states;
  answer = [&](std::uint16_t, pm::HWND dialog) {
    states.push_back(pm::WinSendDlgItemMsg(dialog, kIncrementalBoxId, pm::BM_QUERYCHECK, 0, 0));
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_CANCEL, 0);  // ignored
    pm::WinSendDlgItemMsg(dialog, kIncrementalBoxId, pm::BM_SETCHECK, 1, 0);
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
  };
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kSearchModeCommand, 0);
  EXPECT_EQ(states, (std::vector<pm::MRESULT>{0}));
  EXPECT_EQ(settings.RunMode, app::RunModes::IncMode);
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
}

// The folding box starts from the preferences file, and OK with it changed
// writes the file again, keeping the lines that are not the window's, so
// that the next start shows the choice.
TEST_F(Dialogs, TheFoldingChoiceIsSavedAndReadBackOnTheNextStart) {
  test::TempDir dir;
  preferences.Path = dir.File("quildo/preferences");
  std::vector<pm::MRESULT> states;
  pm::MRESULT tick = 0;
  answer = [&](std::uint16_t, pm::HWND dialog) {
    states.push_back(pm::WinSendDlgItemMsg(dialog, kFoldBoxId, pm::BM_QUERYCHECK, 0, 0));
    pm::WinSendDlgItemMsg(dialog, kFoldBoxId, pm::BM_SETCHECK, tick, 0);
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
  };
  ASSERT_TRUE(Open());
  EXPECT_TRUE(window->Workers().Folding());
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kSearchModeCommand, 0);
  EXPECT_FALSE(window->Workers().Folding());
  EXPECT_EQ(test::ReadBytes(preferences.Path),
            "fold=0\nclipboard-only=0\nregex=0\nscan=0\nsources=1\npopup-key=Ctrl+Alt+Q\n");
  test::WriteBytes(preferences.Path, "# mine\nfold=0\nlayout=2\n");
  TearDown();
  SetUp();
  preferences = {dir.File("quildo/preferences"), app::ReadPreferences(dir.File("quildo/preferences")).Values};
  tick = 1;
  ASSERT_TRUE(Open());
  EXPECT_FALSE(window->Workers().Folding());
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kSearchModeCommand, 0);
  EXPECT_EQ(states, (std::vector<pm::MRESULT>{1, 0}));
  EXPECT_TRUE(window->Workers().Folding());
  EXPECT_EQ(test::ReadBytes(preferences.Path),
            "fold=1\nclipboard-only=0\nregex=0\nscan=0\nsources=1\npopup-key=Ctrl+Alt+Q\n# mine\nlayout=2\n");
}

// A choice that cannot be saved is still used, and the box says why it
// will not last.
TEST_F(Dialogs, AFoldingChoiceThatCannotBeSavedIsToldAndUsed) {
  test::TempDir dir;
  test::WriteBytes(dir.File("quildo"), "a file where the folder should be");
  preferences.Path = dir.File("quildo/preferences");
  answer = [&](std::uint16_t, pm::HWND dialog) {
    pm::WinSendDlgItemMsg(dialog, kFoldBoxId, pm::BM_SETCHECK, 0, 0);
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
  };
  ASSERT_TRUE(Open());
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kSearchModeCommand, 0);
  EXPECT_FALSE(window->Workers().Folding());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Title, GetText(TextId::PreferencesNotSavedTitle));
  EXPECT_NE(boxes[0].Text.find(preferences.Path), std::string::npos) << boxes[0].Text;
}

TEST_F(Dialogs, TheDetailsDialogShowsTheDetailsText) {
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return !Pane().empty(); }));
  std::string shown;
  answer = [&](std::uint16_t id, pm::HWND dialog) {
    if (id == kDetailsDialogId) shown = pm::WinQueryDlgItemText(dialog, kDetailsTextId, 4096);
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
  };
  pm::WinSendMsg(Frame(), pm::WM_CONTROL, pm::MpFrom2Short(kResultPaneId, pm::MLN_SETFOCUS), 0);
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  EXPECT_EQ(opened, (std::vector<std::uint16_t>{kDetailsDialogId}));
  EXPECT_EQ(shown, window->DetailsText());
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kAboutCommand, 0);
  EXPECT_EQ(opened.back(), kAboutDialogId);
}

// The word dialog on an editable dictionary of 256-byte blocks in slot 2.
class WordDialog : public Dialogs {
 protected:
  void SetUp() override {
    Dialogs::SetUp();
    WriteDictionary(1024);
    settings.LexFile(2) = Text("!" + path());
    settings.LexCount = 2;
    // These pin the list text the engine writes; the names have a test of
    // their own.
    preferences.Values.Sources = false;
  }
  // indexSize 0: an index area just large enough for the entries.
  void WriteDictionary(std::size_t indexSize) {
    std::vector<BuildEntry> entries;
    for (const char* w : {"cherry", "grape", "melon"}) entries.push_back({Text(w), Text("fruit"), Text("an example")});
    BuildOptions options;
    options.BlockSize = 256;
    options.MinIndexSize = indexSize;
    const BuildResult built = BuildDictionary(entries, options);
    test::WriteBytes(path(), std::string(built.Bytes.begin(), built.Bytes.end()));
  }
  std::string path() const { return dir.File("mine.dic"); }
  // The editable file's entries for word, read afresh.
  std::vector<std::string> InFile(const std::string& word) const {
    Dictionary reader;
    reader.Init(Text(path()));
    EntryReader entries(reader, Text(word));
    std::vector<std::string> found;
    ResultEntry e;
    while (entries.Next(e) && e.Word == Text(word)) {
      entries.FetchExample(e);
      found.push_back(e.Translation.str() + "|" + (e.ExtType != 0 ? e.Example.str() : ""));
    }
    return found;
  }
  void Fill(const std::string& word, const std::string& meaning, const std::string& example, bool confirm = true) {
    answer = [=, this](std::uint16_t, pm::HWND dialog) {
      See(dialog);
      pm::WinSetDlgItemText(dialog, kWordFieldId, word);
      pm::WinSetDlgItemText(dialog, kMeaningFieldId, meaning);
      pm::WinSetDlgItemText(dialog, kExampleFieldId, example);
      Press(dialog, confirm);
    };
  }
  // Confirms what the dialog offers, as a user who changes nothing.
  void Accept() {
    answer = [this](std::uint16_t, pm::HWND dialog) {
      See(dialog);
      Press(dialog, true);
    };
  }
  void See(pm::HWND dialog) {
    seenTarget = pm::WinQueryDlgItemText(dialog, kTargetNoteId, 256);
    seenWord = pm::WinQueryDlgItemText(dialog, kWordFieldId, 256);
    seenMeaning = pm::WinQueryDlgItemText(dialog, kMeaningFieldId, 256);
    seenExample = pm::WinQueryDlgItemText(dialog, kExampleFieldId, 256);
    seenTitle = pm::WinQueryWindowText(dialog);
  }
  // A dialog that stays open after its button keeps its texts; it is then
  // cancelled.
  void Press(pm::HWND dialog, bool confirm) {
    pm::WinSendMsg(dialog, pm::WM_COMMAND, confirm ? pm::DID_OK : pm::DID_CANCEL, 0);
    stayedOpen = !pm::FindFrame(dialog)->Dismissed();
    if (!stayedOpen) return;
    keptTexts = {pm::WinQueryDlgItemText(dialog, kWordFieldId, 256),
                 pm::WinQueryDlgItemText(dialog, kMeaningFieldId, 256),
                 pm::WinQueryDlgItemText(dialog, kExampleFieldId, 256)};
    keptNote = pm::WinQueryDlgItemText(dialog, kWordNoteId, 256);
    openDialog = dialog;
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_CANCEL, 0);
  }
  // Puts the pane's cursor on the line, as the user does in the list.
  void ChooseLine(int line) {
    auto* pane = dynamic_cast<QPlainTextEdit*>(pm::FindWindow(pm::WinWindowFromID(Frame(), kResultPaneId))->Widget());
    QTextCursor cursor(pane->document()->findBlockByNumber(line - 1));
    pane->setTextCursor(cursor);
    pm::WinSendMsg(Frame(), pm::WM_CONTROL, pm::MpFrom2Short(kResultPaneId, pm::MLN_SETFOCUS), 0);
  }
  // "%1" of a text id by value, everywhere.
  static std::string Filled(TextId id, const std::string& value) {
    std::string text(GetText(id));
    for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + value.size())) {
      text.replace(at, 2, value);
    }
    return text;
  }
  void LookUp(const std::string& term) {
    Settle();  // a look-up still running would put this one off
    pm::WinSetDlgItemText(Frame(), kSearchFieldId, term);
    pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
    Settle();
  }
  // Lets the look-up that an edit starts finish and reach the pane.
  void Settle() {
    window->Workers().WaitForWorkers();
    Flush();
  }
  void Command(std::uint16_t id) {
    pm::WinSendMsg(Frame(), pm::WM_COMMAND, id, 0);
    Settle();
  }

  test::TempDir dir;
  std::string seenWord, seenMeaning, seenExample, seenTitle, seenTarget;
  bool stayedOpen = false;
  std::string keptNote;
  std::vector<std::string> keptTexts;
  pm::HWND openDialog = pm::kNullHandle;
};

TEST_F(WordDialog, AddsAnEntryWithItsExample) {
  ASSERT_TRUE(Open());
  Fill("kiwi", "green", "a kiwi");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kAddCommand, 0);
  EXPECT_EQ(seenTitle, GetText(TextId::AddWordTitle));
  EXPECT_EQ(seenWord, "");  // nothing was looked up yet
  EXPECT_EQ(InFile("kiwi"), (std::vector<std::string>{"green|a kiwi"}));
  EXPECT_TRUE(boxes.empty());
  // Cancelling changes nothing.
  Fill("lime", "x", "", false);
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kAddCommand, 0);
  EXPECT_TRUE(InFile("lime").empty());
  EXPECT_TRUE(boxes.empty());
}

// Typed as a user does: the word, Tab, the meaning, Tab, the example, then
// Tab to 了解 and on to 中止, Shift+Tab back to 了解 and Space on it.
TEST_F(WordDialog, TabMovesBetweenTheFieldsAsTheUserTypes) {
  ASSERT_TRUE(Open());
  answer = [](std::uint16_t, pm::HWND dialog) {
    pm::FindWindow(dialog)->Widget()->activateWindow();
    Flush();
    for (const char* typed : {"kiwi", "green", "a kiwi", ""}) {
      QTest::keyClicks(QApplication::focusWidget(), typed);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  };
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kAddCommand, 0);
  EXPECT_EQ(InFile("kiwi"), (std::vector<std::string>{"green|a kiwi"}));
}

TEST_F(WordDialog, DeleteShowsWhatGoesAndModifyWhatChanges) {
  ASSERT_TRUE(Open());
  LookUp("grape");
  Fill("grape", "fruit", "");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kDeleteCommand, 0);
  EXPECT_EQ(seenTitle, GetText(TextId::DeleteWordTitle));
  EXPECT_EQ(seenWord, "grape");
  EXPECT_EQ(seenMeaning, "fruit");
  EXPECT_TRUE(InFile("grape").empty());
  LookUp("melon");
  Fill("melon", "sweet", "a new example");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kModifyCommand, 0);
  EXPECT_EQ(seenTitle, GetText(TextId::ModifyWordTitle));
  EXPECT_EQ(seenMeaning, "fruit");
  EXPECT_EQ(seenExample, "an example");
  EXPECT_EQ(InFile("melon"), (std::vector<std::string>{"sweet|a new example"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WordDialog, AModifyWithAChangedWordKeepsTheOldEntry) {
  ASSERT_TRUE(Open());
  LookUp("melon");
  Fill("melons", "several", "");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kModifyCommand, 0);
  EXPECT_EQ(InFile("melon"), (std::vector<std::string>{"fruit|an example"}));
  EXPECT_EQ(InFile("melons"), (std::vector<std::string>{"several|"}));
}

// Only a first entry that is exactly the term shows what would be deleted.
TEST_F(WordDialog, TheDeleteDialogShowsTheMeaningOfAnExactFirstEntryOnly) {
  ASSERT_TRUE(Open());
  LookUp("gra");
  Fill("gra", "", "", false);
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kDeleteCommand, 0);
  EXPECT_EQ(seenWord, "gra");
  EXPECT_EQ(seenMeaning, "");
  EXPECT_EQ(InFile("grape").size(), 1u);
}

// Folding lists "grape" first for "Grape": that line is the word the user
// meant, as the same word in other letters.
TEST_F(WordDialog, AFirstEntryThatIsTheTermFoldedIsTheOneDeleted) {
  ASSERT_TRUE(Open());
  set.BuildFoldedIndexes(app::FoldedBuild::Now);
  LookUp("Grape");
  Fill("grape", "fruit", "");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kDeleteCommand, 0);
  EXPECT_EQ(seenWord, "grape");
  EXPECT_EQ(seenMeaning, "fruit");
  EXPECT_TRUE(InFile("grape").empty());
}

// A refused edit leaves the dialog open over its reason, with what was typed.
TEST_F(WordDialog, AnAdditionWithoutIndexRoomIsReported) {
  WriteDictionary(0);
  ASSERT_TRUE(Open());
  const std::string before = test::ReadBytes(path());
  const std::string meaning(160, 't');  // the block must split, the index is full
  Fill("papaya", meaning, "an example");
  Command(kAddCommand);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, std::string(GetText(TextId::EditNoIndexRoomText)) + "\r\n" + path());
  EXPECT_EQ(boxes[0].Owner, openDialog);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(keptTexts, (std::vector<std::string>{"papaya", meaning, "an example"}));
  EXPECT_TRUE(InFile("papaya").empty());
  EXPECT_EQ(test::ReadBytes(path()), before);
}

// After each edit the field's term is looked up again, so that the pane and
// the next dialog offer what the file holds, never the entry before it.
TEST_F(WordDialog, AfterAnEditTheListAndTheDialogsShowWhatTheFileHolds) {
  ASSERT_TRUE(Open());
  LookUp("melon");
  Fill("melon", "sweet", "a new example");
  Command(kModifyCommand);
  EXPECT_FALSE(stayedOpen);
  EXPECT_EQ(Pane().rfind("*melon sweet\r\n", 0), 0u) << Pane();
  Accept();
  Command(kModifyCommand);
  EXPECT_EQ(seenMeaning, "sweet");
  EXPECT_EQ(seenExample, "a new example");
  EXPECT_EQ(InFile("melon"), (std::vector<std::string>{"sweet|a new example"}));
  Fill("melon", "", "", false);
  Command(kDeleteCommand);
  EXPECT_EQ(seenMeaning, "sweet");
  EXPECT_TRUE(boxes.empty());
}

// Past the last word of both files, so that the list is empty once the
// entry is gone: the pane then shows only that the word is not found rather
// than the deleted entry.
TEST_F(WordDialog, AnAdditionAndADeletionReachThePane) {
  ASSERT_TRUE(Open());
  LookUp("zzz");
  EXPECT_EQ(Pane(), NotFoundLine("zzz"));
  Fill("zzz", "sleep", "");
  Command(kAddCommand);
  EXPECT_EQ(Pane(), "*zzz sleep\r\n");
  Accept();
  Command(kDeleteCommand);
  EXPECT_EQ(seenMeaning, "sleep");
  EXPECT_TRUE(InFile("zzz").empty());
  EXPECT_EQ(Pane(), NotFoundLine("zzz"));
  Accept();
  Command(kDeleteCommand);
  EXPECT_EQ(seenMeaning, "");
}

// A word that only a dictionary which may not be changed holds: the user
// is told, with the word and the editable file.
TEST_F(WordDialog, DeletingAWordThatTheEditableFileLacksIsReported) {
  ASSERT_TRUE(Open());
  LookUp("apple");
  Accept();
  Command(kDeleteCommand);
  EXPECT_EQ(seenWord, "apple");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, std::string(GetText(TextId::EditNotFoundText)) + "\r\napple\r\n" + path());
  EXPECT_EQ(boxes[0].Title, GetText(TextId::DeleteWordTitle));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Pane().rfind("*apple ", 0), 0u) << Pane();
}

// Among equal words the line chosen in the list is the one changed or
// deleted, in the dictionary the dialog names.
TEST_F(WordDialog, ModifyAndDeleteActOnTheChosenLine) {
  ASSERT_TRUE(Open());
  for (const char* meaning : {"first", "second"}) {
    Fill("zeta", meaning, "");
    Command(kAddCommand);
  }
  LookUp("zeta");
  ASSERT_EQ(Pane().rfind("*zeta second\r\n*zeta first\r\n", 0), 0u) << Pane();
  ChooseLine(2);
  answer = [this](std::uint16_t, pm::HWND dialog) {
    See(dialog);
    pm::WinSetDlgItemText(dialog, kMeaningFieldId, "changed");
    Press(dialog, true);
  };
  Command(kModifyCommand);
  EXPECT_EQ(seenMeaning, "first");
  EXPECT_EQ(seenTarget, Filled(TextId::TargetNote, "mine"));
  EXPECT_EQ(InFile("zeta"), (std::vector<std::string>{"changed|", "second|"}));
  ASSERT_EQ(Pane().rfind("*zeta changed\r\n*zeta second\r\n", 0), 0u) << Pane();
  ChooseLine(2);
  Accept();
  Command(kDeleteCommand);
  EXPECT_EQ(seenMeaning, "second");
  EXPECT_EQ(InFile("zeta"), (std::vector<std::string>{"changed|"}));
  EXPECT_TRUE(boxes.empty());
}

// A line of the main dictionary: the dialog says before the edit that the
// editable one lacks it, and what the edit does there instead.
TEST_F(WordDialog, AnEditOfALineTheEditableFileLacksSaysSoFirst) {
  ASSERT_TRUE(Open());
  LookUp("apple");
  Fill("apple", "", "", false);
  Command(kDeleteCommand);
  EXPECT_EQ(seenTarget, Filled(TextId::TargetLacksNote, "mine"));
  Accept();
  Command(kModifyCommand);
  EXPECT_EQ(seenTarget, Filled(TextId::TargetAddsNote, "mine"));
  EXPECT_EQ(InFile("apple").size(), 1u);
  EXPECT_TRUE(boxes.empty());
}

// An add without a word stays open and says why; nothing is written.
TEST_F(WordDialog, AnAddWithoutAWordStaysOpenAndSaysWhy) {
  ASSERT_TRUE(Open());
  const std::string before = test::ReadBytes(path());
  Fill(" ", "x", "");
  Command(kAddCommand);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(keptNote, GetText(TextId::NoWordNote));
  EXPECT_EQ(keptTexts, (std::vector<std::string>{" ", "x", ""}));
  EXPECT_EQ(test::ReadBytes(path()), before);
}

QWidget* ControlOf(pm::HWND dialog, std::uint16_t id) {
  return pm::FindWindow(pm::WinWindowFromID(dialog, id))->Widget();
}

// Keys with their text, as a keyboard layout gives them.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// What the control shows, whatever a query of its text would cut.
std::string Cp932Of(QWidget* control) {
  if (auto* line = dynamic_cast<QLineEdit*>(control)) return pm::Cp932FromQStringDropping(line->text());
  return pm::Cp932FromQStringDropping(dynamic_cast<QPlainTextEdit*>(control)->toPlainText());
}

std::string NoteText(pm::HWND dialog, std::uint16_t id) {
  return dynamic_cast<QLabel*>(ControlOf(dialog, id))->text().toStdString();
}

std::string RefusedNote(const char* character) {
  return pm::QStringFromCp932(GetText(TextId::RefusedCharNote))
      .replace("%1", QString::fromUtf8(character))
      .toStdString();
}

// A character CP932 cannot hold is left out as it is typed, the rest kept,
// and the note beside the field names it until the next good edit.
TEST_F(WordDialog, ACharacterThatCannotBeHeldIsNamedBesideTheField) {
  ASSERT_TRUE(Open());
  struct Case {
    std::uint16_t field, note;
  };
  for (const Case c : {Case{kWordFieldId, kWordNoteId}, Case{kMeaningFieldId, kMeaningNoteId},
                       Case{kExampleFieldId, kExampleNoteId}}) {
    SCOPED_TRACE(c.field);
    std::string kept, note, cleared;
    answer = [&](std::uint16_t, pm::HWND dialog) {
      pm::WinSetDlgItemText(dialog, c.field, "");
      TypeText(ControlOf(dialog, c.field), QString::fromUtf8("naïveə"));
      Flush();
      kept = pm::WinQueryDlgItemText(dialog, c.field, 256);
      note = NoteText(dialog, c.note);
      TypeText(ControlOf(dialog, c.field), QStringLiteral("s"));
      Flush();
      cleared = NoteText(dialog, c.note);
      pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_CANCEL, 0);
    };
    Command(kAddCommand);
    EXPECT_EQ(kept, "nave");
    EXPECT_EQ(note, RefusedNote("ə"));
    EXPECT_EQ(cleared, "");
  }
}

// A paste longer than a field takes is cut at its limit, and the note
// says so; a paste with a character CP932 cannot hold keeps the rest.
TEST_F(WordDialog, APasteIsCutToTheFieldWithANote) {
  ASSERT_TRUE(Open());
  const std::string limitNote = pm::QStringFromCp932(Filled(TextId::CutAtLimitNote, "254")).toStdString();
  struct Case {
    std::uint16_t field, note;
    QString pasted;
    std::string kept, noted;
  };
  const std::string kana254 = [] {
    std::string s;
    for (int i = 0; i < 127; ++i) s += "\x82\xA0";  // あ
    return s;
  }();
  for (const Case& c : {Case{kWordFieldId, kWordNoteId, QString(300, QChar('w')), std::string(254, 'w'), limitNote},
                        Case{kMeaningFieldId, kMeaningNoteId, QString(300, QChar(0x3042)), kana254, limitNote},
                        Case{kExampleFieldId, kExampleNoteId, QString::fromUtf8("café"), "caf", RefusedNote("é")}}) {
    SCOPED_TRACE(c.field);
    std::string kept, note;
    answer = [&](std::uint16_t, pm::HWND dialog) {
      pm::WinSetDlgItemText(dialog, c.field, "");
      QGuiApplication::clipboard()->setText(c.pasted);
      QWidget* control = ControlOf(dialog, c.field);
      control->setFocus();
      QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
      Flush();
      kept = Cp932Of(control);
      note = NoteText(dialog, c.note);
      pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_CANCEL, 0);
    };
    Command(kAddCommand);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(note, c.noted);
  }
}

// Every line end put in, typed or pasted, is stored as CR LF, as the
// file's own entries and its imports hold them.
TEST_F(WordDialog, LineEndsOfTheExampleAreStoredAsCrLf) {
  ASSERT_TRUE(Open());
  answer = [this](std::uint16_t, pm::HWND dialog) {
    pm::WinSetDlgItemText(dialog, kWordFieldId, "kiwi");
    pm::WinSetDlgItemText(dialog, kMeaningFieldId, "green");
    QWidget* example = ControlOf(dialog, kExampleFieldId);
    example->setFocus();
    TypeText(example, QStringLiteral("a"));
    QTest::keyClick(example, Qt::Key_Return);
    TypeText(example, QStringLiteral("b"));
    QTest::keyClick(example, Qt::Key_Return, Qt::ShiftModifier);
    for (const char* pasted : {"c\rd", "\r\ne\n"}) {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
      QTest::keyClick(example, Qt::Key_V, Qt::ControlModifier);
    }
    Press(dialog, true);
  };
  Command(kAddCommand);
  EXPECT_EQ(InFile("kiwi"), (std::vector<std::string>{"green|a\r\nb\r\nc\r\nd\r\ne\r\n"}));
  // A line end takes its two bytes or stays out: never half of it at the
  // field's end, where the dialog reads 254 bytes.
  std::string note, stored;
  answer = [&](std::uint16_t, pm::HWND dialog) {
    pm::WinSetDlgItemText(dialog, kWordFieldId, "lime");
    pm::WinSetDlgItemText(dialog, kExampleFieldId, std::string(253, 'x'));
    QWidget* example = ControlOf(dialog, kExampleFieldId);
    example->setFocus();
    QTest::keyClick(example, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(example, Qt::Key_Return);
    Flush();
    note = NoteText(dialog, kExampleNoteId);
    stored = pm::WinQueryDlgItemText(dialog, kExampleFieldId, kFieldBufferBytes);
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_CANCEL, 0);
  };
  Command(kAddCommand);
  EXPECT_EQ(stored, std::string(253, 'x'));
  EXPECT_EQ(note, pm::QStringFromCp932(Filled(TextId::CutAtLimitNote, "254")).toStdString());
}

// An edit that changes nothing says why, and in which file.
TEST_F(WordDialog, AnEntryTooLargeIsReported) {
  ASSERT_TRUE(Open());
  Fill("papaya", std::string(200, 't'), std::string(100, 'e'));
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kAddCommand, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, std::string(GetText(TextId::EditTooLargeText)) + "\r\n" + path());
  EXPECT_EQ(boxes[0].Title, GetText(TextId::AddWordTitle));
  EXPECT_TRUE(InFile("papaya").empty());
}

// A stand-in for the configurator beside the program: it writes its
// arguments and its process number into files beside it, then runs `rest`.
std::string WriteConfiguratorScript(const test::TempDir& home, const std::string& rest) {
  const std::string script = home.File("ganvix12");
  test::WriteBytes(script,
                   "#!/bin/sh\n"
                   "cd \"$(dirname \"$0\")\"\n"
                   "printf '%s\\n' \"$@\" > arguments.part && mv arguments.part arguments\n"
                   "echo $$ > pid\n" +
                       rest);
  EXPECT_EQ(chmod(script.c_str(), 0755), 0);
  return script;
}

// The configurator beside the program gets the configuration file's path
// and the window's box; the two settings it may change are read again.
TEST_F(Window, TheConfiguratorIsStartedAndItsSettingsTakenOver) {
  test::TempDir home;
  WriteConfiguratorScript(home, "printf '7\\r\\n1\\r\\n0 0 0 0\\r\\n' > \"$1\"\n");
  test::WriteBytes(home.File("QUILDO.CFG"), "");
  settings.HomeDir = Text(home.path() + "/");
  ASSERT_TRUE(Open());
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kConfiguratorCommand, 0);
  ASSERT_TRUE(RunUntil([&] { return settings.DispItems == 7; }));
  EXPECT_EQ(settings.RunMode, app::RunModes::IncMode);
  pm::WindowPos pos;
  pm::WinQueryWindowPos(Frame(), &pos);
  const std::string expected = home.path() + "/QUILDO.CFG\n" + std::to_string(pos.X) + "\n" + std::to_string(pos.Y) +
                               "\n" + std::to_string(pos.Cx) + "\n" + std::to_string(pos.Cy) + "\n";
  EXPECT_EQ(test::ReadBytes(home.File("arguments")), expected);
}

// Dictionaries named on the command line are handed on for the user to
// save; and a configurator still open when the window quits is closed.
TEST_F(Window, TheConfiguratorGetsTheCommandLinesNamesAndEndsWithTheWindow) {
  test::TempDir home;
  WriteConfiguratorScript(home, "exec sleep 60\n");
  settings.HomeDir = Text(home.path() + "/");
  const std::string main = settings.LexFile(1).str();
  const std::vector<std::string_view> words = {main, "!/tmp/my dicts/mine.dic"};
  app::ParseCommandLine(settings, words, home.File("quildo"));
  ASSERT_TRUE(Open());
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kConfiguratorCommand, 0);
  ASSERT_TRUE(RunUntil([&] { return !test::ReadBytes(home.File("pid")).empty(); }));
  const std::string arguments = test::ReadBytes(home.File("arguments"));
  EXPECT_NE(arguments.find("\n--\n" + main + "\n!/tmp/my dicts/mine.dic\n"), std::string::npos) << arguments;

  const pid_t configurator = std::stoi(test::ReadBytes(home.File("pid")));
  const auto start = std::chrono::steady_clock::now();
  window->Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(kill(configurator, 0), 0);  // ended and reaped
}

TEST_F(Window, EscEmptiesTheSearchField) {
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "bank");
  pm::WinSendMsg(Frame(), pm::WM_CHAR, pm::MpFrom2Short(pm::KC_VIRTUALKEY, 0), pm::MpFrom2Short(0, pm::VK_ESC));
  EXPECT_EQ(pm::WinQueryDlgItemText(Frame(), kSearchFieldId, 256), "");
}

TEST_F(Window, AResizeMovesAndSizesTheControlsAndBack) {
  ASSERT_TRUE(Open());
  auto rect = [&](std::uint16_t id) {
    pm::WindowPos pos;
    pm::WinQueryWindowPos(pm::WinWindowFromID(Frame(), id), &pos);
    return std::vector<int>{pos.X, pos.Y, pos.Cx, pos.Cy};
  };
  pm::WindowPos frame;
  ASSERT_TRUE(pm::WinQueryWindowPos(Frame(), &frame));
  const auto field = rect(kSearchFieldId), pane = rect(kResultPaneId), button = rect(kActionButtonId);
  pm::WinSetWindowPos(Frame(), pm::HWND_TOP, frame.X, frame.Y, frame.Cx + 40, frame.Cy + 30, pm::SWP_SIZE);
  Flush();
  EXPECT_EQ(rect(kSearchFieldId), (std::vector<int>{field[0], field[1] + 30, field[2] + 40, field[3]}));
  EXPECT_EQ(rect(kResultPaneId), (std::vector<int>{pane[0], pane[1], pane[2] + 40, pane[3] + 30}));
  EXPECT_EQ(rect(kActionButtonId), (std::vector<int>{button[0] + 40, button[1] + 30, button[2], button[3]}));
  pm::WinSetWindowPos(Frame(), pm::HWND_TOP, frame.X, frame.Y, frame.Cx, frame.Cy, pm::SWP_SIZE);
  Flush();
  EXPECT_EQ(rect(kSearchFieldId), field);
  EXPECT_EQ(rect(kResultPaneId), pane);
  EXPECT_EQ(rect(kActionButtonId), button);
}

// Another program replaces the dictionary file under its name while the
// window is open: the next look-up lists the entries of the new file.
TEST_F(Window, ALookUpReadsAFileThatAnotherProgramReplaced) {
  test::TempDir dir;
  const auto write = [](const std::string& path, const std::string& meaning) {
    BuildOptions options;
    const BuildResult built = BuildDictionary(
        {{Text("alpha"), Text("a-" + meaning), Text()}, {Text("beta"), Text("b-" + meaning), Text()}}, options);
    ASSERT_TRUE(built.Ok());
    test::WriteBytes(path, std::string(built.Bytes.begin(), built.Bytes.end()));
  };
  const std::string path = dir.File("shared.dic");
  write(path, "old");
  settings.LexFile(1) = Text(path);
  ASSERT_TRUE(Open());
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "alpha");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return Pane().rfind("*alpha a-old", 0) == 0; })) << Pane();
  write(dir.File("new.dic"), "new");
  ASSERT_EQ(std::rename(dir.File("new.dic").c_str(), path.c_str()), 0);
  // The look-ups of one millisecond share a look at the file, and the first
  // one answers at once now: the next key comes later, as a user's does.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "b");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  EXPECT_TRUE(RunUntil([&] { return Pane().find("beta b-new") != std::string::npos; })) << Pane();
  EXPECT_EQ(Pane().find("old"), std::string::npos) << Pane();
}

}  // namespace
}  // namespace quildo::ui
