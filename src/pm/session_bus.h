#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pm/types.h"

// One running window per user session: a later start hands its request to
// the window that runs, over the session bus.
namespace quildo::pm {

inline constexpr const char* kSessionService = "org.quildo.Quildo";
inline constexpr const char* kSessionObjectPath = "/org/quildo/Quildo";
inline constexpr const char* kSessionInterface = "org.quildo.Quildo";
inline constexpr const char* kLookupMethod = "Lookup";
inline constexpr const char* kShowMethod = "Show";
inline constexpr const char* kPopupMethod = "Popup";

struct SessionRequest {
  enum class Kind { Show, Lookup, Popup };
  Kind What = Kind::Show;
  std::string Utf8Word;  // for Lookup and Popup
};

// Asks the window that runs in this session to take the request; true when
// it did. False, silently, without a reachable session bus or a window on
// it: the caller then starts a window of its own.
bool HandToRunningWindow(const SessionRequest& request);

// While it lives, the frame answers the session's requests: Show raises it,
// Lookup also sends it WM_SESSIONLOOKUP, Popup goes to the popup handler and
// leaves the frame as it is. Without a session bus, or with the
// name already taken, it answers nothing and says nothing. Main thread only;
// destroy it before the frame.
class SessionService {
 public:
  explicit SessionService(HWND frame);
  ~SessionService();
  SessionService(const SessionService&) = delete;
  SessionService& operator=(const SessionService&) = delete;

  // What a request from the bus does, for a request of the program's own.
  void Deliver(const SessionRequest& request);
  // Where Popup requests go, with their word as given; none till it is set.
  void SetPopupHandler(std::function<void(const std::string& utf8Word)> handler) { popupHandler_ = std::move(handler); }

  class Object;

 private:
  HWND frame_;
  std::unique_ptr<Object> object_;
  std::function<void(const std::string&)> popupHandler_;
  bool registered_ = false;
};

}  // namespace quildo::pm
