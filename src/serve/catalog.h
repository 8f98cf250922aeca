#pragma once

// What a DICT server serves, as the protocol sees it: databases with a name
// and a description, their definitions and their matches, all in UTF-8.
// The session knows nothing of the files behind them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "serve/strategies.h"

namespace quildo::serve {

struct DatabaseName {
  std::string Name;         // an atom: what DEFINE and MATCH name
  std::string Description;  // one line
};

struct Definition {
  std::string Word;  // the headword as the database holds it
  std::string Text;  // lines joined with "\n"
};

class Catalog {
 public:
  virtual ~Catalog() = default;

  // In the order SHOW DB lists them and "*" and "!" search them.
  virtual const std::vector<DatabaseName>& Databases() const = 0;
  virtual std::string Information(std::size_t database) const = 0;
  // Every definition of word in the database, appended to out.
  virtual void Define(std::size_t database, std::string_view word, std::vector<Definition>& out) const = 0;
  // The distinct headwords that match word by the strategy, appended to out;
  // false when word cannot be used with it (a bad regular expression).
  virtual bool Match(std::size_t database, Strategy strategy, std::string_view word,
                     std::vector<std::string>& out) const = 0;
};

}  // namespace quildo::serve
