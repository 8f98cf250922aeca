#pragma once

// Qt's own texts (the context menus of text controls, the standard dialogs)
// in Japanese, to match the program's Japanese labels whatever the locale.
namespace quildo::pm {

// Loads qtbase_ja from Qt's translations folder into the running Qt
// application; false when that file is not there, and Qt's texts stay
// English. Main thread only, once the application exists.
bool InstallJapaneseQtTexts();

}  // namespace quildo::pm
