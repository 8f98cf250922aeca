#include <string>

#include "serve/dictionary_catalog.h"
#include "serve/secrets.h"
#include "serve/server.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/served_databases.h"

namespace quildo::tool {

namespace {

// The server's settings from the options; false, after a complaint, when
// the secrets file cannot be used.
bool Settings(const ServeChoice& choice, const Terminal& terminal, serve::ServerSettings& settings) {
  if (choice.address) settings.Address = *choice.address;
  if (choice.port) settings.Port = *choice.port;
  if (choice.maxConnections) settings.Limits.MaxConnections = *choice.maxConnections;
  if (choice.idleTimeoutSeconds) settings.Limits.IdleTimeout = std::chrono::seconds(*choice.idleTimeoutSeconds);
  if (!choice.authPath) return true;
  serve::Secrets secrets;
  if (const std::string problem = serve::ReadSecrets(*choice.authPath, secrets); !problem.empty()) {
    terminal.Complain(problem + "; not serving");
    return false;
  }
  settings.Session.Authenticate = serve::SecretsAuthenticator(std::move(secrets));
  return true;
}

}  // namespace

// Answers DICT clients over the dictionaries until stopped.
int RunServe(const Invocation& invocation, const Terminal& terminal) {
  serve::ServerSettings settings;
  if (!Settings(invocation.serve, terminal, settings)) return kExitFailure;
  std::vector<serve::DatabaseFiles> databases = OpenServedDatabases(invocation.operands, terminal);
  if (databases.empty()) {
    terminal.Complain("no dictionary can be served");
    return kExitFailure;
  }
  const std::size_t count = databases.size();
  const serve::DictionaryCatalog catalog(std::move(databases));
  serve::Server server(catalog, std::move(settings));
  if (!server.TakeActivatedSocket()) {
    if (const std::string problem = server.Listen(); !problem.empty()) {
      terminal.Complain("cannot listen on " + problem);
      return kExitFailure;
    }
  }
  terminal.Note("serving " + std::to_string(count) + (count == 1 ? " database" : " databases") + " on " +
                server.Endpoint());
  server.Run();
  return kExitOk;
}

}  // namespace quildo::tool
