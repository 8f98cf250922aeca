#include "pm/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <cmath>

namespace quildo::pm {

DialogUnits DialogUnits::Of(const QFont& font) {
  const QFontMetrics metrics(font);
  return {metrics.averageCharWidth(), metrics.height()};
}

int DialogUnits::XToPixels(int units) const { return static_cast<int>(std::lround(units * CharWidth / 4.0)); }

int DialogUnits::YToPixels(int units) const { return static_cast<int>(std::lround(units * CharHeight / 8.0)); }

}  // namespace quildo::pm
