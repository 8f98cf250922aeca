#pragma once

// The configurator's window: the number of entries, incremental search and
// the dictionary list, saved to the configuration file on request.

#include <QDialog>
#include <QPoint>
#include <string>

#include "tools/ganvix12/config_choices.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace quildo::ganvix12 {

class Ganvix12Window : public QDialog {
  Q_OBJECT

 public:
  // namesFromProgram: the dictionaries of choices are the ones the program
  // was started with, not the file's.
  Ganvix12Window(std::string configPath, const ConfigChoices& choices, const WindowPlace& place,
                 bool namesFromProgram = false);

 private:
  void BuildControls(bool namesFromProgram);
  void PlaceOverMainWindow();
  void KeepFrameOnScreen();
  void ShowNames(int currentRow);
  void UpdateButtons();
  int CurrentRow() const;

  void AddDictionary();
  // False when the file is refused; the user is told why.
  bool AddChosenFile(const QString& chosen);
  void RemoveDictionary();
  void MoveUp();
  void MoveDown();
  void ToggleEditable(bool editable);
  void Save();

  // The main window's centre, which tells the screen to stay on.
  QPoint mainCentre_;
  std::string configPath_;
  ConfigChoices choices_;
  WindowPlace place_;

  QSpinBox* items_ = nullptr;
  QCheckBox* incremental_ = nullptr;
  QListWidget* names_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
  QCheckBox* editable_ = nullptr;
};

}  // namespace quildo::ganvix12
