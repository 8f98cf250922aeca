#pragma once

// What a start of quildo asks for: a window of its own for the dictionaries
// it names, or, with no names, the window that already runs in the session
// (raised, and with --lookup WORD looking WORD up).

#include <string>

namespace quildo::program {

inline constexpr const char* kLookupOption = "--lookup";

struct StartRequest {
  enum class Kind {
    Plain,      // no --lookup: the arguments are dictionary names, if any
    Lookup,     // --lookup WORD
    BadLookup,  // --lookup without exactly one word after it
  };
  Kind What = Kind::Plain;
  std::string Word;  // for Lookup, as the shell passed it (UTF-8)
};

StartRequest ReadStartRequest(int argc, const char* const* argv);

// Says on standard error how --lookup is given; the exit code to end with.
int ReportBadLookup();

}  // namespace quildo::program
