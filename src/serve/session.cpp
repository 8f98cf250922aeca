#include "serve/session.h"

#include <algorithm>

#include "serve/command_words.h"
#include "serve/responses.h"

namespace quildo::serve {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kAllDatabases = "*";
constexpr std::string_view kFirstMatchingDatabase = "!";
constexpr std::string_view kCapabilities = "<mime>";
constexpr std::string_view kCapabilitiesWithAuth = "<auth.mime>";

std::string Lower(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return lower;
}

void Line(std::string_view line, std::string& out) {
  out += line;
  out += kCrLf;
}

// The command names dictd's users type, long and short.
std::string CommandName(std::string_view word) {
  std::string name = Lower(word);
  if (name == "d") return "define";
  if (name == "m") return "match";
  if (name == "s") return "show";
  if (name == "h") return "help";
  if (name == "q") return "quit";
  return name;
}

}  // namespace

void AppendDotStuffed(std::string_view text, std::string& out) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('.')) out += '.';
    Line(line, out);
  }
  Line(".", out);
}

std::string Quoted(std::string_view word) {
  std::string quoted = "\"";
  for (const char c : word) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

Session::Session(const Catalog& catalog, const SessionSettings& settings, std::string msgId)
    : catalog_(catalog), settings_(settings), msgId_(std::move(msgId)) {}

void Session::Greet(std::string& out) const {
  const std::string_view capabilities = settings_.Authenticate ? kCapabilitiesWithAuth : kCapabilities;
  Line(std::string(reply::kBanner) + " " + settings_.ServerText + " " + std::string(capabilities) + " " + msgId_, out);
}

bool Session::Take(std::string_view bytes, std::string& out) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end);
    const bool whole = end != std::string_view::npos;
    bytes.remove_prefix(whole ? end + 1 : bytes.size());
    if (!dropping_) {
      // The limit counts the line with its line end: what stands before the
      // final LF, a CR included, may take one byte less.
      const std::size_t room = kMaxCommandLineBytes - line_.size();
      line_.append(part.substr(0, room));
      if (line_.size() >= kMaxCommandLineBytes) {
        // Answered at once, so that a client that never ends its line
        // learns why nothing else is answered; the rest is dropped.
        ++counts_.Commands;
        Line(reply::kLineTooLong, out);
        line_.clear();
        dropping_ = true;
      }
    }
    if (!whole) continue;
    if (dropping_) {
      dropping_ = false;
      continue;
    }
    std::string line = std::move(line_);
    line_.clear();
    if (line.ends_with('\r')) line.pop_back();
    if (!Answer(line, out)) return false;
  }
  return true;
}

bool Session::Answer(std::string_view line, std::string& out) {
  ++counts_.Commands;
  const std::optional<std::vector<std::string>> words = SplitCommandWords(line);
  if (!words) {
    Line(reply::kIllegalParameters, out);
    return true;
  }
  if (words->empty()) {
    Line(reply::kNotRecognized, out);
    return true;
  }
  const std::string command = CommandName((*words)[0]);
  if (command == "define") {
    Define(*words, out);
  } else if (command == "match") {
    Match(*words, out);
  } else if (command == "show") {
    Show(*words, out);
  } else if (command == "client") {
    Line(reply::kOk, out);
  } else if (command == "status") {
    Line(std::string(reply::kStatus) + " status [d/m/c = " + std::to_string(counts_.Definitions) + "/" +
             std::to_string(counts_.Matches) + "/" + std::to_string(counts_.Commands) + "]",
         out);
  } else if (command == "help") {
    Line(reply::kHelpFollows, out);
    Text(reply::kHelpText, out);
    Line(reply::kOk, out);
  } else if (command == "option") {
    if (words->size() == 2 && Lower((*words)[1]) == "mime") {
      mime_ = true;
      Line(reply::kMimeOk, out);
    } else {
      Line(words->size() < 2 ? reply::kIllegalParameters : reply::kParameterNotImplemented, out);
    }
  } else if (command == "auth") {
    Auth(*words, out);
  } else if (command == "saslauth" || command == "saslresp") {
    Line(reply::kNotImplemented, out);
  } else if (command == "quit") {
    Line(reply::kBye, out);
    return false;
  } else {
    Line(reply::kNotRecognized, out);
  }
  return true;
}

std::vector<std::size_t> Session::DatabasesNamed(std::string_view name) const {
  std::vector<std::size_t> found;
  if (!SeesDatabases()) return found;
  const std::vector<DatabaseName>& all = catalog_.Databases();
  const bool every = name == kAllDatabases || name == kFirstMatchingDatabase;
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (every || all[k].Name == name) found.push_back(k);
  }
  return found;
}

void Session::Text(std::string_view text, std::string& out) const {
  if (mime_) out += reply::kMimeHeader;
  AppendDotStuffed(text, out);
}

void Session::Define(const std::vector<std::string>& words, std::string& out) {
  if (words.size() != 3) {
    Line(reply::kIllegalParameters, out);
    return;
  }
  const std::vector<std::size_t> databases = DatabasesNamed(words[1]);
  if (databases.empty()) {
    Line(reply::kInvalidDatabase, out);
    return;
  }
  std::vector<std::pair<std::size_t, Definition>> found;
  std::vector<Definition> definitions;
  for (const std::size_t db : databases) {
    definitions.clear();
    catalog_.Define(db, words[2], definitions);
    for (Definition& d : definitions) found.emplace_back(db, std::move(d));
    if (!found.empty() && words[1] == kFirstMatchingDatabase) break;
  }
  if (found.empty()) {
    Line(reply::kNoMatch, out);
    return;
  }
  counts_.Definitions += found.size();
  Line(std::string(reply::kDefinitionsRetrieved) + " " + std::to_string(found.size()) + " definitions retrieved", out);
  const std::vector<DatabaseName>& names = catalog_.Databases();
  for (const auto& [db, definition] : found) {
    Line(std::string(reply::kDefinitionFollows) + " " + Quoted(definition.Word) + " " + names[db].Name + " " +
             Quoted(names[db].Description),
         out);
    Text(definition.Text, out);
  }
  Line(reply::kOk, out);
}

void Session::Match(const std::vector<std::string>& words, std::string& out) {
  if (words.size() != 4) {
    Line(reply::kIllegalParameters, out);
    return;
  }
  const std::vector<std::size_t> databases = DatabasesNamed(words[1]);
  if (databases.empty()) {
    Line(reply::kInvalidDatabase, out);
    return;
  }
  const std::optional<Strategy> strategy = StrategyNamed(words[2]);
  if (!strategy) {
    Line(reply::kInvalidStrategy, out);
    return;
  }
  std::string list;
  std::size_t count = 0;
  std::vector<std::string> matches;
  const std::vector<DatabaseName>& names = catalog_.Databases();
  for (const std::size_t db : databases) {
    matches.clear();
    if (!catalog_.Match(db, *strategy, words[3], matches)) {
      Line(reply::kIllegalParameters, out);
      return;
    }
    for (const std::string& word : matches) list += names[db].Name + " " + Quoted(word) + "\n";
    count += matches.size();
    if (count != 0 && words[1] == kFirstMatchingDatabase) break;
  }
  if (count == 0) {
    Line(reply::kNoMatch, out);
    return;
  }
  counts_.Matches += count;
  Line(std::string(reply::kMatchesFound) + " " + std::to_string(count) + " matches found", out);
  Text(list, out);
  Line(reply::kOk, out);
}

void Session::Show(const std::vector<std::string>& words, std::string& out) {
  const std::string what = words.size() >= 2 ? Lower(words[1]) : std::string();
  if (what == "db" || what == "databases") {
    if (words.size() != 2) return Line(reply::kIllegalParameters, out);
    const std::vector<DatabaseName>& all = catalog_.Databases();
    if (all.empty() || !SeesDatabases()) return Line(reply::kNoDatabases, out);
    std::string list;
    for (const DatabaseName& db : all) list += db.Name + " " + Quoted(db.Description) + "\n";
    Line(std::string(reply::kDatabasesPresent) + " " + std::to_string(all.size()) + " databases present", out);
    Text(list, out);
    return Line(reply::kOk, out);
  }
  if (what == "strat" || what == "strategies") {
    if (words.size() != 2) return Line(reply::kIllegalParameters, out);
    std::string list;
    for (const StrategyName& s : Strategies()) list += std::string(s.Name) + " " + Quoted(s.Description) + "\n";
    Line(std::string(reply::kStrategiesAvailable) + " " + std::to_string(Strategies().size()) + " strategies available",
         out);
    Text(list, out);
    return Line(reply::kOk, out);
  }
  if (what == "info") {
    if (words.size() != 3) return Line(reply::kIllegalParameters, out);
    const std::vector<std::size_t> databases = DatabasesNamed(words[2]);
    if (databases.size() != 1) return Line(reply::kInvalidDatabase, out);
    Line(reply::kDatabaseInformation, out);
    Text(catalog_.Information(databases[0]), out);
    return Line(reply::kOk, out);
  }
  if (what == "server") {
    if (words.size() != 2) return Line(reply::kIllegalParameters, out);
    Line(reply::kServerInformation, out);
    Text(settings_.ServerText, out);
    return Line(reply::kOk, out);
  }
  Line(words.size() < 2 ? reply::kIllegalParameters : reply::kParameterNotImplemented, out);
}

void Session::Auth(const std::vector<std::string>& words, std::string& out) {
  if (!settings_.Authenticate) return Line(reply::kNotImplemented, out);
  if (words.size() != 3) return Line(reply::kIllegalParameters, out);
  authenticated_ = settings_.Authenticate(words[1], words[2], msgId_);
  Line(authenticated_ ? reply::kAuthenticated : reply::kAuthDenied, out);
}

}  // namespace quildo::serve
