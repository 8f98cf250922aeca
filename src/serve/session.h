#pragma once

// One client's conversation with the DICT server, apart from the socket:
// bytes in, answers out. The server feeds it what a connection reads and
// writes what it answers, so the protocol is tested without a network.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "serve/catalog.h"

namespace quildo::serve {

// RFC 2229: a command line may hold 1,024 characters of up to six bytes.
inline constexpr std::size_t kMaxCommandLineBytes = 6144;

// Whether user's AUTH string is the digest of the banner's msg-id and that
// user's secret. Set only when the server was given secrets.
using Authenticator = std::function<bool(std::string_view user, std::string_view digest, std::string_view msgId)>;

struct SessionSettings {
  std::string ServerText = "QUILDO dictionary server";  // in the banner and SHOW SERVER
  // With an authenticator the databases are seen only after AUTH, as if
  // there were none before.
  Authenticator Authenticate;
};

struct SessionCounts {
  std::uint64_t Definitions = 0;
  std::uint64_t Matches = 0;
  std::uint64_t Commands = 0;
};

class Session {
 public:
  Session(const Catalog& catalog, const SessionSettings& settings, std::string msgId);

  // The 220 line a connection begins with.
  void Greet(std::string& out) const;
  // Reads bytes the client sent (any part of a line, or many lines) and
  // appends the answer to each whole line. False once the client has said
  // QUIT: what out holds is sent and the connection closed.
  bool Take(std::string_view bytes, std::string& out);

  const SessionCounts& Counts() const { return counts_; }

 private:
  bool Answer(std::string_view line, std::string& out);
  void Define(const std::vector<std::string>& words, std::string& out);
  void Match(const std::vector<std::string>& words, std::string& out);
  void Show(const std::vector<std::string>& words, std::string& out);
  void Auth(const std::vector<std::string>& words, std::string& out);
  // The databases a name stands for: one, all ("*"), or all up to the
  // first that answers ("!"); none for an unknown name.
  std::vector<std::size_t> DatabasesNamed(std::string_view name) const;
  bool SeesDatabases() const { return !settings_.Authenticate || authenticated_; }
  void Text(std::string_view text, std::string& out) const;

  const Catalog& catalog_;
  const SessionSettings& settings_;
  std::string msgId_;
  std::string line_;       // the part of a line read so far
  bool dropping_ = false;  // the rest of a line too long to take
  bool mime_ = false;
  bool authenticated_ = false;
  SessionCounts counts_;
};

// Text as a DICT text response: lines ended by CRLF, a line beginning with
// "." doubled, and the closing "." line.
void AppendDotStuffed(std::string_view text, std::string& out);

// A word as a dqstring: in quotes, with " and \ escaped.
std::string Quoted(std::string_view word);

}  // namespace quildo::serve
