#pragma once

#include <QGuiApplication>

// After Qt's headers, whose names some of its macros would take.
#include <xcb/xcb.h>

// The program's own connection to the X server, as Qt's X11 platform plugin
// holds it; none off X11 (Wayland, the offscreen platform).
namespace quildo::ui {

inline QNativeInterface::QX11Application* X11() {
  auto* application = qGuiApp;
  return application == nullptr ? nullptr : application->nativeInterface<QNativeInterface::QX11Application>();
}

inline xcb_window_t DisplayRoot(xcb_connection_t* connection) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  return xcb_setup_roots_iterator(setup).data->root;
}

}  // namespace quildo::ui
