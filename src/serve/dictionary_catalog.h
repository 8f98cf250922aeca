#pragma once

// The databases a DICT server offers over dictionary files: each one
// dictionary, or the parts of one split over several files, read together.
// Any number of connections read them at once; each thread brings its own
// reader, and a file changed by another program is read again before the
// next look-up that needs it.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dict/dictionary.h"
#include "serve/catalog.h"
#include "serve/headword_table.h"

namespace quildo::serve {

struct DatabaseFiles {
  std::string Name;                                // an atom: no blank, no quote
  std::vector<std::unique_ptr<Dictionary>> Parts;  // opened, in the order of their entries
};

class DictionaryCatalog final : public Catalog {
 public:
  explicit DictionaryCatalog(std::vector<DatabaseFiles> databases);
  ~DictionaryCatalog() override;

  const std::vector<DatabaseName>& Databases() const override { return names_; }
  std::string Information(std::size_t database) const override;
  void Define(std::size_t database, std::string_view word, std::vector<Definition>& out) const override;
  bool Match(std::size_t database, Strategy strategy, std::string_view word,
             std::vector<std::string>& out) const override;

 private:
  struct Served;
  // The database's headwords as its files are now.
  std::shared_ptr<const HeadwordTable> Current(std::size_t database) const;

  std::vector<DatabaseName> names_;
  std::vector<std::unique_ptr<Served>> served_;
};

}  // namespace quildo::serve
