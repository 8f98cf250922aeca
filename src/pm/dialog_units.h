#pragma once

class QFont;

namespace quildo::pm {

// Dialog units of a font: one x unit is a quarter of its average character
// width, one y unit an eighth of its character height.
struct DialogUnits {
  int CharWidth = 4;
  int CharHeight = 8;

  static DialogUnits Of(const QFont& font);
  int XToPixels(int units) const;
  int YToPixels(int units) const;
};

}  // namespace quildo::pm
