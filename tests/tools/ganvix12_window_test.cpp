// The configurator's window on Qt's offscreen platform: what it starts
// with, what it tells the user, and where it opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "tools/ganvix12/ganvix12_window.h"
#include "tools/ganvix12/texts.h"
#include "tools/ganvix12/window_command.h"

namespace quildo::ganvix12 {
namespace {

class Qt : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    application_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[9] = "ganvix12";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const qt = ::testing::AddGlobalTestEnvironment(new Qt);

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QStringList ListedNames(const Ganvix12Window& window) {
  QStringList names;
  const auto* list = window.findChild<QListWidget*>();
  for (int row = 0; list != nullptr && row < list->count(); ++row) names << list->item(row)->text();
  return names;
}

bool ShowsText(const Ganvix12Window& window, std::string_view text) {
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->text() == Q(text)) return true;
  }
  return false;
}

ConfigChoices FileChoices() {
  ConfigChoices choices;
  choices.Items = 9;
  choices.Dictionaries = {"file.dic"};
  return choices;
}

// The names the program was started with are listed, not the file's, and
// the window says where they come from.
TEST(GanvixWindow, StartsWithTheNamesThatTheProgramHandsOver) {
  const std::vector<std::string_view> words = {"cfg", "0", "0", "400", "200", "--", "/my dicts/a.dic", "!b.dic"};
  const WindowCommand command = ParseWindowCommand(words, "unused");
  Ganvix12Window window(command.ConfigPath, StartingChoices(FileChoices(), command.Dictionaries), command.Place,
                        command.Dictionaries.has_value());
  EXPECT_EQ(ListedNames(window), (QStringList{"/my dicts/a.dic", "!b.dic"}));
  EXPECT_EQ(window.findChild<QSpinBox*>()->value(), 9);
  EXPECT_TRUE(ShowsText(window, texts::kNamesFromProgram));
  EXPECT_TRUE(ShowsText(window, texts::kSavedListNote));

  Ganvix12Window fromFile("cfg", FileChoices(), {}, false);
  EXPECT_EQ(ListedNames(fromFile), QStringList{"file.dic"});
  EXPECT_FALSE(ShowsText(fromFile, texts::kNamesFromProgram));
  EXPECT_TRUE(ShowsText(fromFile, texts::kSavedListNote));
}

QPushButton* ButtonLabelled(const Ganvix12Window& window, std::string_view label) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == Q(label)) return button;
  }
  return nullptr;
}

// Clicks the button; answer gets the modal window that it opens, once that
// runs.
void ClickAnswering(QPushButton* button, const std::function<void(QWidget*)>& answer) {
  QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
  button->click();
}

// Saving a list without a dictionary would only lead the program back to
// its notice that none is given: the window says so and writes nothing.
TEST(GanvixWindow, RefusesToSaveAListWithoutADictionary) {
  QTemporaryDir dir;
  const QString path = dir.filePath("QUILDO.CFG");
  Ganvix12Window window(path.toStdString(), ConfigChoices{}, {}, false);
  window.show();
  QString told;
  ClickAnswering(ButtonLabelled(window, texts::kSave), [&told](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    told = box->text();
    box->accept();
  });
  EXPECT_EQ(told, Q(texts::kNoDictionaries));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(window.isVisible());
}

// The parts of a dictionary divided among files are chosen together.
TEST(GanvixWindow, TheFileChooserAddsSeveralFilesAtOnce) {
  QTemporaryDir dir;
  for (const char* name : {"words.dic", "words-2.dic"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  Ganvix12Window window("cfg", ConfigChoices{}, {}, false);
  window.show();
  ClickAnswering(ButtonLabelled(window, texts::kAdd), [&dir](QWidget* modal) {
    auto* chooser = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(chooser, nullptr);
    chooser->setDirectory(dir.path());
    chooser->findChild<QLineEdit*>("fileNameEdit")->setText("\"words.dic\" \"words-2.dic\"");
    static_cast<QDialog*>(chooser)->accept();  // as its Open button does
  });
  EXPECT_EQ(ListedNames(window), (QStringList{dir.filePath("words.dic"), dir.filePath("words-2.dic")}));
}

// A main window on the bottom edge of the screen: the configurator, taller
// than it, still opens wholly on the screen, with room for a title bar.
TEST(GanvixWindow, OpensWhollyOnTheScreenThatHoldsTheMainWindow) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  for (const WindowPlace& place : {WindowPlace{0, 0, 300, 120}, WindowPlace{desktop.width() - 200, 0, 300, 120},
                                   WindowPlace{-100, desktop.height() - 50, 300, 120}}) {
    SCOPED_TRACE(testing::Message() << place.X << " " << place.Y);
    Ganvix12Window window("cfg", FileChoices(), place, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height();
    EXPECT_GE(frame.y(), screen.y());
  }
}

}  // namespace
}  // namespace quildo::ganvix12
