#include "main/first_start.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/configurator.h"
#include "app/system_dictionaries.h"
#include "main/first_start_texts.h"

namespace quildo::program {
namespace {

using app::FoundDictionary;
using app::FoundKind;

enum class Choice { UseFound, Configure, Quit };

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool HasUsableList(const app::Settings& settings) {
  return settings.LexCount >= 1 && settings.LexCount <= app::kLexSlots;
}

QString KindName(FoundKind kind) {
  switch (kind) {
    case FoundKind::Bundled:
      return Q(texts::kBundledKind);
    case FoundKind::Dictd:
      return Q(texts::kDictdKind);
    default:
      return Q(texts::kStarDictKind);
  }
}

QString DialogText(const std::vector<FoundDictionary>& found, const QString& problem) {
  QString text = Q(texts::kNoListYet) + "\n\n";
  if (found.empty()) {
    text += Q(texts::kNoneFound);
  } else {
    text += Q(texts::kFoundHeading);
    for (const FoundDictionary& dictionary : found) {
      text += "\n  " + QString::fromStdString(dictionary.Name) + " (" + KindName(dictionary.Kind) + ")";
    }
    if (found.size() > static_cast<std::size_t>(app::kLexSlots)) text += "\n" + Q(texts::kOverEight);
  }
  if (!problem.isEmpty()) text += "\n\n" + problem;
  return text;
}

// The program's tests read what the dialog said, as they read its boxes.
void Log(const QString& text) {
  QString line = Q(texts::kFirstStartTitle) + ": " + text;
  line.replace('\n', ' ');
  std::fprintf(stderr, "first start %s\n", line.toUtf8().constData());
}

Choice AskForChoice(const std::vector<FoundDictionary>& found, const QString& problem, bool answerWithEnter,
                    bool answeredBefore) {
  QMessageBox box(QMessageBox::NoIcon, Q(texts::kFirstStartTitle), DialogText(found, problem), QMessageBox::NoButton);
  box.setTextFormat(Qt::PlainText);  // names of files are no markup
  QPushButton* use = found.empty() ? nullptr : box.addButton(Q(texts::kUseFound), QMessageBox::AcceptRole);
  QPushButton* configure = box.addButton(Q(texts::kOpenConfigurator), QMessageBox::ActionRole);
  QPushButton* quit = box.addButton(Q(texts::kQuit), QMessageBox::RejectRole);
  box.setDefaultButton(use != nullptr ? use : configure);
  box.setEscapeButton(quit);
  if (answerWithEnter) {
    Log(box.text());
    // A second round would only repeat the first one's answer.
    QPushButton* answer = answeredBefore ? quit : box.defaultButton();
    QTimer::singleShot(0, &box, [answer] { answer->click(); });
  }
  box.exec();
  if (use != nullptr && box.clickedButton() == use) return Choice::UseFound;
  if (box.clickedButton() == configure) return Choice::Configure;
  return Choice::Quit;
}

QString ImportLabel(const FoundDictionary& found, std::size_t read) {
  QString label = Q(texts::kImporting) + QString::fromStdString(found.Name);
  if (read > 0) label += "\n" + QString::number(read) + Q(texts::kEntriesRead);
  return label;
}

// The files to list: the samples as they are, the others imported one by
// one behind a progress bar. Import problems are added to problems; a
// cancel leaves nothing to list (what was imported stays for the next try).
std::vector<std::string> PrepareFound(const std::vector<FoundDictionary>& found, QString& problems) {
  const std::string folder = app::ImportFolder();
  if (folder.empty()) {
    problems = Q(texts::kNoImportFolder);
    return {};
  }
  QProgressDialog progress(ImportLabel(found.front(), 0), QString(), 0, static_cast<int>(found.size()));
  progress.setWindowTitle(Q(texts::kFirstStartTitle));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  std::vector<std::string> files;
  QString failed;
  for (std::size_t i = 0; i < found.size() && files.size() < static_cast<std::size_t>(app::kLexSlots); ++i) {
    progress.setValue(static_cast<int>(i));
    progress.setLabelText(ImportLabel(found[i], 0));
    QCoreApplication::processEvents();
    const auto shown = [&](std::size_t read) {
      progress.setLabelText(ImportLabel(found[i], read));
      QCoreApplication::processEvents();
    };
    const app::ImportOutcome outcome =
        app::ImportFoundDictionary(found[i], folder, static_cast<std::size_t>(app::kLexSlots) - files.size(), shown);
    if (!outcome.Problem.empty()) failed += "\n" + QString::fromStdString(outcome.Problem);
    files.insert(files.end(), outcome.Files.begin(), outcome.Files.end());
  }
  progress.setValue(static_cast<int>(found.size()));
  if (!failed.isEmpty()) problems = Q(texts::kImportFailed) + failed;
  if (files.empty()) problems = Q(texts::kNothingImported) + (failed.isEmpty() ? QString() : "\n" + problems);
  return files;
}

// Imports and writes the list; the reason when no list came of it.
QString UseFound(app::Settings& settings, const std::vector<FoundDictionary>& found) {
  QString problems;
  const std::vector<std::string> files = PrepareFound(found, problems);
  if (files.empty()) return problems;
  if (app::WriteConfigWithConfigurator(settings, files) != 0) {
    return Q(texts::kWriteFailed) + QString::fromStdString(app::ConfigFilePath(settings));
  }
  settings = app::ReadSavedList(settings);
  return problems;
}

QString Configure(app::Settings& settings) {
  app::ConfiguratorRun run;
  if (const int error = run.Run(settings, app::WindowBox{}); error != 0) {
    return QString::fromStdString(std::string(app::kConfiguratorName) + ": " + std::strerror(error));
  }
  settings = app::ReadSavedList(settings);
  return {};
}

}  // namespace

bool NeedsFirstStart(const app::Settings& settings) { return !settings.LexFromCommandLine && !HasUsableList(settings); }

bool RunFirstStart(app::Settings& settings, bool answerWithEnter) {
  const std::vector<FoundDictionary> found = app::FindSystemDictionaries(settings);
  QString problem;
  for (bool answered = false; !HasUsableList(settings); answered = true) {
    switch (AskForChoice(found, problem, answerWithEnter, answered)) {
      case Choice::UseFound:
        problem = UseFound(settings, found);
        break;
      case Choice::Configure:
        problem = Configure(settings);
        break;
      case Choice::Quit:
        return false;
    }
  }
  return true;
}

}  // namespace quildo::program
