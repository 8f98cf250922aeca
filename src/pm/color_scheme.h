#pragma once

#include <memory>

namespace quildo::pm {

// Keeps the application's palette to the desktop's light or dark choice
// while it lives: asked of the portal at once without waiting for the
// answer, so that a slow or absent portal never holds up the start, and
// followed on every change. Without a session bus or a portal the palette
// stays as Qt chose it, and nothing is said. Main thread only; made after
// the QApplication and destroyed before it.
class ColorSchemeFollower {
 public:
  ColorSchemeFollower();
  ~ColorSchemeFollower();
  ColorSchemeFollower(const ColorSchemeFollower&) = delete;
  ColorSchemeFollower& operator=(const ColorSchemeFollower&) = delete;

  class Listener;

 private:
  std::unique_ptr<Listener> listener_;
};

}  // namespace quildo::pm
