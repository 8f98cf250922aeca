#pragma once

// The entries the user marked, in the order marked, kept in the state
// folder as the TSV that `quildo-tool import` reads (headword TAB
// translation, UTF-8, escapes for tabs and line ends), so that the file
// itself, and an export of it, makes a dictionary again.

#include <string>
#include <string_view>
#include <vector>

namespace quildo::app {

inline constexpr std::string_view kFavouritesFileName = "favourites.tsv";

// CP932, each at most kMaxFieldBytes.
struct Favourite {
  std::string Word;
  std::string Translation;
  friend bool operator==(const Favourite&, const Favourite&) = default;
};

class Favourites {
 public:
  Favourites() = default;
  explicit Favourites(std::vector<Favourite> entries) : entries_(std::move(entries)) {}

  // Marks the entry, or unmarks it when its headword is marked already;
  // true when it is marked afterwards. Fields longer than an entry's field
  // are cut on a character.
  bool Toggle(std::string_view word, std::string_view translation);
  bool Holds(std::string_view word) const;
  const std::vector<Favourite>& Entries() const { return entries_; }

 private:
  std::vector<Favourite> entries_;
};

struct FavouritesRead {
  std::vector<Favourite> Entries;
  std::vector<std::string> Problems;
};

// Lines the importer would not take are named and left out, and so is a
// headword's second line.
FavouritesRead ParseFavourites(std::string_view utf8, std::string_view name);
std::string FormatFavourites(const std::vector<Favourite>& entries);

}  // namespace quildo::app
