#pragma once

// The resource script's contents, with every text already in CP932.

#include <cstdint>
#include <string>
#include <vector>

namespace quildo::rc {

struct Text {
  std::string Name;
  std::string Bytes;
};

struct Control {
  std::string Kind;  // the script's word: ENTRYFIELD, PUSHBUTTON, CHECKBOX, MLE, STATIC
  long Id = 0;
  long X = 0, Y = 0, Cx = 0, Cy = 0;
  std::vector<std::string> Flags;
  std::string Bytes;
};

struct Dialog {
  long Id = 0;
  long X = 0, Y = 0, Cx = 0, Cy = 0;
  std::vector<std::string> Flags;
  std::string Title;
  std::vector<Control> Controls;
};

struct MenuItem {
  std::string Kind;  // SUBMENU, COMMAND, CLOSE
  long Id = 0;
  std::string Bytes;
  std::vector<MenuItem> Items;
};

struct Menu {
  long Id = 0;
  std::vector<MenuItem> Items;
};

// A name for an id, written into the header as kName so that the program
// names the ids the templates use.
struct NamedId {
  std::string Name;
  long Value = 0;
};

struct Script {
  std::vector<NamedId> Ids;
  std::vector<Text> Texts;
  std::vector<Menu> Menus;
  std::vector<Dialog> Dialogs;
};

// Reads a script; false with problem ("LINE: what") when it cannot.
bool ReadScript(const std::string& source, Script& script, std::string& problem);

}  // namespace quildo::rc
