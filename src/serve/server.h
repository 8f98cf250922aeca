#pragma once

// The DICT server on the network: connections accepted on one address, each
// a Session, all served by a few threads through Asio's event loop, so that
// a slow or silent client holds a connection's few buffers and no thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "serve/catalog.h"
#include "serve/session.h"

namespace quildo::serve {

// RFC 2229's port.
inline constexpr std::uint16_t kDictPort = 2628;

struct ServerLimits {
  std::size_t MaxConnections = 256;  // more are answered 420 and closed
  // A connection that completes no command for this long is closed: a
  // client that sends a line a byte at a time cannot keep its slot.
  std::chrono::milliseconds IdleTimeout{std::chrono::seconds(60)};
  // Answers waiting for a client that does not read: past this, nothing
  // more is read from it; if it takes nothing for WriteTimeout, it is closed.
  std::size_t MaxPendingOutput = std::size_t{1} << 20;
  std::chrono::milliseconds WriteTimeout{std::chrono::seconds(30)};
};

struct ServerSettings {
  std::string Address = "127.0.0.1";  // only this machine, unless asked
  std::uint16_t Port = kDictPort;     // 0: any free port
  unsigned Threads = 0;               // 0: one for each processor, at most 8
  ServerLimits Limits;
  SessionSettings Session;
};

class Server {
 public:
  Server(const Catalog& catalog, ServerSettings settings);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and listens (or takes the socket a service manager passed, see
  // TakeActivatedSocket); an error text, empty when listening.
  std::string Listen();
  // The socket systemd's socket activation passed as descriptor 3, when
  // LISTEN_PID and LISTEN_FDS say it is ours; false without one.
  bool TakeActivatedSocket();
  std::uint16_t Port() const;
  // "address:port" of the socket listened on ("[address]:port" for IPv6).
  std::string Endpoint() const;
  // Serves until Stop or SIGINT/SIGTERM; connections still open are closed.
  void Run();
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quildo::serve
