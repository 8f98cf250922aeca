#include "tools/ganvix12/ganvix12_window.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "tools/ganvix12/choice_check.h"
#include "tools/ganvix12/chosen_file.h"
#include "tools/ganvix12/config_writer.h"
#include "tools/ganvix12/name_list.h"
#include "tools/ganvix12/texts.h"
#include "tools/ganvix12/window_placement.h"

namespace quildo::ganvix12 {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Names are bytes in the file; they are shown in the system's file name
// encoding but never converted back, so a name that does not decode is kept.
QString ShownName(const std::string& name, bool editable) {
  const QString shown = QFile::decodeName(QByteArray::fromStdString(name));
  return editable ? QString(QChar(kEditableMark)) + shown : shown;
}

QPushButton* Button(std::string_view text, QWidget* parent) { return new QPushButton(Q(text), parent); }

QLabel* Note(std::string_view text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setWordWrap(true);
  return label;
}

ScreenRect RectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// What the window manager puts round the window, before it has done so:
// a title bar and thin borders.
constexpr int kAssumedBorder = 8;
constexpr int kAssumedTitleBar = 40;
// When the window manager has framed the window, its real frame is checked
// once more against the screen.
constexpr int kFrameCheckDelayMs = 150;

// The usable area of the screen that holds the point, or of the primary screen.
QRect AvailableAt(QPoint point) {
  // screenAt gives null for a point on no screen, such as a centre outside the desktop.
  const QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? QRect() : screen->availableGeometry();
}

}  // namespace

Ganvix12Window::Ganvix12Window(std::string configPath, const ConfigChoices& choices, const WindowPlace& place,
                               bool namesFromProgram)
    : configPath_(std::move(configPath)), choices_(choices), place_(place) {
  setWindowTitle(Q(texts::kTitle));
  // The order matters: ShowNames fills the list that BuildControls creates, and the placement
  // measures the window with its contents in place.
  BuildControls(namesFromProgram);
  ShowNames(choices_.Dictionaries.empty() ? -1 : 0);
  PlaceOverMainWindow();
}

void Ganvix12Window::BuildControls(bool namesFromProgram) {
  items_ = new QSpinBox(this);
  items_->setRange(0, kMaxItems);
  items_->setValue(choices_.Items);
  incremental_ = new QCheckBox(Q(texts::kIncremental), this);
  incremental_->setChecked(choices_.Incremental);
  auto* form = new QFormLayout;
  form->addRow(Q(texts::kItems), items_);
  form->addRow(incremental_);

  names_ = new QListWidget(this);
  add_ = Button(texts::kAdd, this);
  remove_ = Button(texts::kRemove, this);
  up_ = Button(texts::kUp, this);
  down_ = Button(texts::kDown, this);
  editable_ = new QCheckBox(Q(texts::kEditable), this);
  auto* listButtons = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(add_), static_cast<QWidget*>(remove_), static_cast<QWidget*>(up_),
                     static_cast<QWidget*>(down_), static_cast<QWidget*>(editable_)}) {
    listButtons->addWidget(w);
  }
  listButtons->addStretch();
  auto* list = new QHBoxLayout;
  list->addWidget(names_, 1);
  list->addLayout(listButtons);

  auto* save = Button(texts::kSave, this);
  auto* cancel = Button(texts::kCancel, this);
  save->setDefault(true);
  auto* endButtons = new QHBoxLayout;
  endButtons->addStretch();
  endButtons->addWidget(save);
  endButtons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(Q(texts::kDictionaries), this));
  if (namesFromProgram) layout->addWidget(Note(texts::kNamesFromProgram, this));
  layout->addLayout(list, 1);
  layout->addWidget(Note(texts::kSavedListNote, this));
  layout->addLayout(endButtons);

  connect(names_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(add_, &QPushButton::clicked, this, &Ganvix12Window::AddDictionary);
  connect(remove_, &QPushButton::clicked, this, &Ganvix12Window::RemoveDictionary);
  connect(up_, &QPushButton::clicked, this, &Ganvix12Window::MoveUp);
  connect(down_, &QPushButton::clicked, this, &Ganvix12Window::MoveDown);
  connect(editable_, &QCheckBox::clicked, this, &Ganvix12Window::ToggleEditable);
  connect(save, &QPushButton::clicked, this, &Ganvix12Window::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The main window's box is PM-style (origin at the bottom left of the
// desktop); the configurator opens centred over it, wholly on the screen
// that holds it, or where the system puts it when no box was given.
void Ganvix12Window::PlaceOverMainWindow() {
  if (place_.Width <= 0 || place_.Height <= 0) return;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return;
  adjustSize();
  const ScreenRect main = MainWindowRect(place_, RectOf(primary->virtualGeometry()));
  mainCentre_ = QPoint(main.CentreX(), main.CentreY());
  const ScreenPoint corner =
      PlaceOnScreen(main, width() + 2 * kAssumedBorder, height() + kAssumedTitleBar + kAssumedBorder,
                    RectOf(AvailableAt(mainCentre_)));
  move(corner.X, corner.Y);
  QTimer::singleShot(kFrameCheckDelayMs, this, &Ganvix12Window::KeepFrameOnScreen);
}

void Ganvix12Window::KeepFrameOnScreen() {
  const QRect frame = frameGeometry();
  // The screen is again chosen by mainCentre_, not by where the window is now, so a window that
  // landed elsewhere is still measured against the main window's screen.
  const QRect screen = AvailableAt(mainCentre_);
  if (screen.isEmpty() || screen.contains(frame)) return;
  const ScreenRect current = RectOf(frame);
  const ScreenPoint corner = PlaceOnScreen(current, frame.width(), frame.height(), RectOf(screen));
  move(corner.X, corner.Y);
}

void Ganvix12Window::ShowNames(int currentRow) {
  names_->clear();
  for (std::size_t i = 0; i < choices_.Dictionaries.size(); ++i) {
    names_->addItem(ShownName(choices_.Dictionaries[i], IsEditable(choices_, i)));
  }
  names_->setCurrentRow(currentRow);
  // Called outright, since setCurrentRow(-1) on an emptied list changes no row and so may emit no
  // signal.
  UpdateButtons();
}

int Ganvix12Window::CurrentRow() const { return names_->currentRow(); }

void Ganvix12Window::UpdateButtons() {
  const int row = CurrentRow();
  const int count = names_->count();
  const bool selected = row >= 0 && row < count;
  add_->setEnabled(count < kMaxDictionaries);
  remove_->setEnabled(selected);
  // With three names and row 0 selected, Down is enabled but Up and the editable box are not, as
  // row 0 is slot 1.
  up_->setEnabled(selected && row > 0);
  down_->setEnabled(selected && row + 1 < count);
  editable_->setEnabled(selected && row + 1 >= kFirstEditableSlot);
  // The row is converted only when one is selected; -1 would become a huge index.
  editable_->setChecked(selected && IsEditable(choices_, static_cast<std::size_t>(row)));
}

// Several files may be chosen at once (the parts of a dictionary divided
// among files, say); they are added in the chooser's order until one is
// refused, which is named.
void Ganvix12Window::AddDictionary() {
  const QStringList chosen =
      QFileDialog::getOpenFileNames(this, Q(texts::kChooseDictionary), QString(), Q(texts::kDictionaryFilter));
  int lastAdded = -1;
  for (const QString& file : chosen) {
    if (!AddChosenFile(file)) break;
    lastAdded = static_cast<int>(choices_.Dictionaries.size()) - 1;
  }
  if (lastAdded >= 0) ShowNames(lastAdded);
}

bool Ganvix12Window::AddChosenFile(const QString& chosen) {
  const std::string name = QFile::encodeName(chosen).toStdString();
  if (!CanBeDictionary(name)) {
    QMessageBox::warning(this, Q(texts::kTitle), Q(texts::kNotRegularFile) + "\n" + chosen);
    return false;
  }
  const ChoiceProblem problem = CheckName(name);
  if (problem != ChoiceProblem::None) {
    QMessageBox::warning(this, Q(texts::kTitle), Q(ProblemMessageJapanese({problem})) + "\n" + chosen);
    return false;
  }
  if (!AppendName(choices_, name)) {
    QMessageBox::warning(this, Q(texts::kTitle), Q(texts::kListFull) + "\n" + chosen);
    return false;
  }
  return true;
}

void Ganvix12Window::RemoveDictionary() {
  const int row = CurrentRow();
  if (row < 0) return;
  RemoveName(choices_, static_cast<std::size_t>(row));
  // The name that follows moves into the row and is selected. Removing row 2 of three selects row
  // 1, and removing the only name gives -1, no selection.
  ShowNames(std::min(row, static_cast<int>(choices_.Dictionaries.size()) - 1));
}

void Ganvix12Window::MoveUp() {
  const int row = CurrentRow();
  if (row <= 0) return;
  SwapWithNext(choices_, static_cast<std::size_t>(row - 1));
  ShowNames(row - 1);
}

void Ganvix12Window::MoveDown() {
  const int row = CurrentRow();
  if (row < 0) return;
  SwapWithNext(choices_, static_cast<std::size_t>(row));
  // On the last row the bound keeps the selection where it is.
  ShowNames(std::min(row + 1, static_cast<int>(choices_.Dictionaries.size()) - 1));
}

void Ganvix12Window::ToggleEditable(bool editable) {
  const int row = CurrentRow();
  if (row < 0) return;
  SetEditable(choices_, static_cast<std::size_t>(row), editable);
  // All rows are rebuilt, as there is one EditableSlot and another row's mark may have to go.
  ShowNames(row);
}

void Ganvix12Window::Save() {
  choices_.Items = items_->value();
  choices_.Incremental = incremental_->isChecked();
  // A list without a dictionary would only lead the program back to its
  // start-up notice.
  if (choices_.Dictionaries.empty()) {
    QMessageBox::warning(this, Q(texts::kTitle), Q(texts::kNoDictionaries));
    return;
  }
  const ChoiceCheck check = CheckChoices(choices_);
  if (!check.ok()) {
    QMessageBox::warning(this, Q(texts::kTitle), Q(ProblemMessageJapanese(check)));
    if (check.Slot != 0) names_->setCurrentRow(check.Slot - 1);
    return;
  }
  const int error = WriteConfigFile(configPath_, choices_, place_);
  if (error != 0) {
    const QString detail =
        QFile::decodeName(QByteArray::fromStdString(configPath_)) + "\n" + QString::fromLocal8Bit(std::strerror(error));
    QMessageBox::critical(this, Q(texts::kTitle), Q(texts::kSaveFailed) + "\n" + detail);
    return;
  }
  accept();
}

}  // namespace quildo::ganvix12
