// ganvix12 [CONFIGFILE X Y WIDTH HEIGHT [-- DICT...]]: the window that sets
// up the configuration file; ganvix12 --write ...: the same without a window.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/version_line.h"
#include "os/file.h"
#include "os/program.h"
#include "pm/qt_translations.h"
#include "tools/ganvix12/config_choices.h"
#include "tools/ganvix12/ganvix12_window.h"
#include "tools/ganvix12/texts.h"
#include "tools/ganvix12/window_command.h"
#include "tools/ganvix12/write_command.h"

namespace {

using namespace quildo::ganvix12;

void Report(std::string_view message) { std::cerr << kProgramName << ": " << message << '\n'; }

int RunWrite(const std::vector<std::string_view>& words) {
  std::string message;
  const int code = RunWriteCommand(std::span(words).subspan(1), message);
  if (!message.empty()) Report(message);
  return code;
}

// The configuration file that the program beside this one reads.
std::string DefaultConfigPath() {
  quildo::app::Settings settings;
  quildo::app::ParseCommandLine(settings, {}, quildo::os::ProgramPath());
  return quildo::app::ConfigFilePath(settings);
}

// A file that is not there yet starts from the defaults; one that is there
// but cannot be read is not overwritten blindly.
bool ReadExisting(const std::string& path, ConfigChoices& choices, int& error) {
  std::string bytes;
  error = quildo::os::ReadWholeFile(path, quildo::app::kMaxConfigBytes, bytes);
  if (error == ENOENT) {
    choices = ConfigChoices{};
    return true;
  }
  if (error != 0) return false;
  choices = ChoicesFromConfigBytes(bytes);
  return true;
}

int RunWindow(int argc, char** argv, const std::vector<std::string_view>& words) {
  QApplication application(argc, argv);
  quildo::pm::InstallJapaneseQtTexts();
  const WindowCommand command = ParseWindowCommand(words, DefaultConfigPath());
  const std::string& path = command.ConfigPath;
  ConfigChoices choices;
  int error = 0;
  if (!ReadExisting(path, choices, error)) {
    const std::string message = std::string(texts::kCannotRead) + " " + path + ": " + std::strerror(error);
    Report(message);
    QMessageBox::critical(nullptr, QString::fromUtf8(texts::kTitle.data(), texts::kTitle.size()),
                          QString::fromUtf8(texts::kReadFailed.data(), texts::kReadFailed.size()) + "\n" +
                              QFile::decodeName(QByteArray::fromStdString(path)) + "\n" +
                              QString::fromLocal8Bit(std::strerror(error)));
    return kExitFailure;
  }
  Ganvix12Window window(path, StartingChoices(choices, command.Dictionaries), command.Place,
                        command.Dictionaries.has_value());
  window.show();
  return window.exec() == QDialog::Accepted ? kExitOk : 1;
}

}  // namespace

int main(int argc, char** argv) {
  quildo::os::IgnoreFileSizeSignal();
  std::vector<std::string_view> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  if (!words.empty() && words[0] == kWriteOption) return RunWrite(words);
  // Answered on the terminal; no window opens.
  if (!words.empty() && words[0] == kHelpOption) {
    std::fwrite(texts::kHelp.data(), 1, texts::kHelp.size(), stdout);
    return kExitOk;
  }
  if (!words.empty() && words[0] == kVersionOption) {
    std::fputs(quildo::app::VersionLine(kProgramName).c_str(), stdout);
    return kExitOk;
  }
  return RunWindow(argc, argv, words);
}
