#pragma once

// What a start of quildo asks for: a window of its own for the dictionaries
// it names, or, with no names, the window that already runs in the session
// (raised, and with --lookup WORD looking WORD up; with --popup WORD showing
// the popup for WORD).

#include <string>

namespace quildo::program {

inline constexpr const char* kLookupOption = "--lookup";
inline constexpr const char* kPopupOption = "--popup";

struct StartRequest {
  enum class Kind {
    Plain,      // no --lookup or --popup: the arguments are dictionary names, if any
    Lookup,     // --lookup WORD
    Popup,      // --popup WORD
    BadLookup,  // --lookup or --popup without exactly one word after it
  };
  Kind What = Kind::Plain;
  std::string Word;              // for Lookup and Popup, as the shell passed it (UTF-8)
  const char* Option = nullptr;  // for BadLookup: the option given
};

StartRequest ReadStartRequest(int argc, const char* const* argv);

// Says on standard error how the option of a BadLookup is given; the exit
// code to end with.
int ReportBadLookup(const StartRequest& request);

}  // namespace quildo::program
