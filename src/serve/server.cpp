#include "serve/server.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

// Standalone Asio (Debian's libasio-dev): an established event loop and
// sockets, so that no loop of our own needs to get timeouts and partial
// writes right.
#include <asio.hpp>

#include "serve/responses.h"

namespace quildo::serve {
namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadBufferBytes = 4096;
constexpr unsigned kMostThreads = 8;
constexpr int kActivatedSocket = 3;  // SD_LISTEN_FDS_START

std::string MessageId() {
  static std::atomic<std::uint64_t> next{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return "<" + std::to_string(::getpid()) + "." + std::to_string(next++) + "." +
         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count()) + "@quildo>";
}

// One client. Every handler runs on the connection's strand, so the
// session, the buffers and the timer are touched by one thread at a time.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, const Catalog& catalog, const ServerSettings& settings, std::atomic<std::size_t>& open)
      : socket_(std::move(socket)),
        strand_(asio::make_strand(socket_.get_executor())),
        timer_(strand_),
        settings_(settings),
        session_(catalog, settings.Session, MessageId()),
        open_(open) {}

  ~Connection() {
    if (!shut_) --open_;
  }

  void Start() {
    asio::dispatch(strand_, [self = shared_from_this()] {
      self->session_.Greet(self->pending_);
      self->Arm(self->settings_.Limits.IdleTimeout);
      self->Write();
      self->Read();
    });
  }

  // A connection past the limit hears why and is closed.
  static void Refuse(tcp::socket socket) {
    auto held = std::make_shared<tcp::socket>(std::move(socket));
    auto text = std::make_shared<std::string>(std::string(reply::kUnavailable) + "\r\n");
    asio::async_write(*held, asio::buffer(*text), [held, text](std::error_code, std::size_t) {
      std::error_code ignored;
      held->shutdown(tcp::socket::shutdown_both, ignored);
      held->close(ignored);
    });
  }

  void Close() {
    asio::dispatch(strand_, [self = shared_from_this()] { self->Shut(); });
  }

 private:
  void Read() {
    if (shut_ || reading_ || closing_ || pending_.size() + writing_.size() > settings_.Limits.MaxPendingOutput) return;
    reading_ = true;
    socket_.async_read_some(asio::buffer(buffer_),
                            asio::bind_executor(strand_, [self = shared_from_this()](std::error_code e, std::size_t n) {
                              self->reading_ = false;
                              self->OnRead(e, n);
                            }));
  }

  void OnRead(std::error_code error, std::size_t count) {
    if (error) return Shut();
    const std::uint64_t before = session_.Counts().Commands;
    const bool open = session_.Take(std::string_view(buffer_.data(), count), pending_);
    if (session_.Counts().Commands != before) Arm(settings_.Limits.IdleTimeout);
    if (!open) closing_ = true;
    Write();
    Read();
  }

  void Write() {
    if (shut_) return;
    if (!writing_.empty() || pending_.empty()) {
      if (closing_ && writing_.empty() && pending_.empty()) Shut();
      return;
    }
    writing_.swap(pending_);
    Arm(settings_.Limits.WriteTimeout);
    asio::async_write(socket_, asio::buffer(writing_),
                      asio::bind_executor(strand_, [self = shared_from_this()](std::error_code e, std::size_t) {
                        self->writing_.clear();
                        if (e) return self->Shut();
                        self->Arm(self->settings_.Limits.IdleTimeout);
                        self->Write();
                        self->Read();
                      }));
  }

  // One timer serves both waits: for the client's next command while
  // nothing is being written, for the client to take an answer while one is.
  void Arm(std::chrono::milliseconds wait) {
    // A timer armed after the close would keep the connection, and the
    // server's Run, alive until it fires.
    if (shut_) return;
    timer_.expires_after(wait);
    timer_.async_wait([self = shared_from_this()](std::error_code e) {
      if (!e) self->Shut();
    });
  }

  void Shut() {
    if (shut_) return;
    shut_ = true;
    // The slot is free before the client can see the close, so that a
    // client that connects once it has seen it is not told 420.
    --open_;
    std::error_code ignored;
    timer_.cancel();
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  tcp::socket socket_;
  asio::strand<tcp::socket::executor_type> strand_;
  asio::steady_timer timer_;
  const ServerSettings& settings_;
  Session session_;
  std::atomic<std::size_t>& open_;
  std::array<char, kReadBufferBytes> buffer_{};
  std::string pending_;  // answers not yet handed to the socket
  std::string writing_;  // the answers the socket is writing
  bool reading_ = false;
  bool closing_ = false;
  bool shut_ = false;
};

unsigned ThreadCount(unsigned asked) {
  if (asked != 0) return asked;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

}  // namespace

class Server::Impl {
 public:
  Impl(const Catalog& catalog, ServerSettings settings)
      : catalog_(catalog),
        settings_(std::move(settings)),
        strand_(asio::make_strand(io_)),
        acceptor_(strand_),
        signals_(strand_, SIGINT, SIGTERM) {}

  std::string Listen() {
    std::error_code error;
    const asio::ip::address address = asio::ip::make_address(settings_.Address, error);
    if (error) return settings_.Address + ": not an IP address";
    const tcp::endpoint endpoint(address, settings_.Port);
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) return settings_.Address + ":" + std::to_string(settings_.Port) + ": " + error.message();
    return {};
  }

  bool TakeActivatedSocket() {
    const char* pid = std::getenv("LISTEN_PID");
    const char* fds = std::getenv("LISTEN_FDS");
    if (pid == nullptr || fds == nullptr || std::atol(pid) != ::getpid() || std::atoi(fds) < 1) return false;
    std::error_code error;
    acceptor_.assign(tcp::v6(), kActivatedSocket, error);
    if (error) acceptor_.assign(tcp::v4(), kActivatedSocket, error);
    return !error;
  }

  std::uint16_t Port() const {
    std::error_code error;
    const tcp::endpoint endpoint = acceptor_.local_endpoint(error);
    return error ? 0 : endpoint.port();
  }

  std::string Endpoint() const {
    std::error_code error;
    const tcp::endpoint endpoint = acceptor_.local_endpoint(error);
    if (error) return {};
    const std::string address = endpoint.address().to_string();
    return (endpoint.address().is_v6() ? "[" + address + "]" : address) + ":" + std::to_string(endpoint.port());
  }

  void Run() {
    signals_.async_wait([this](std::error_code e, int) {
      if (!e) Stop();
    });
    Accept();
    std::vector<std::thread> threads;
    for (unsigned k = 1; k < ThreadCount(settings_.Threads); ++k) threads.emplace_back([this] { io_.run(); });
    io_.run();
    for (std::thread& t : threads) t.join();
  }

  void Stop() {
    asio::post(strand_, [this] {
      std::error_code ignored;
      acceptor_.close(ignored);
      signals_.cancel(ignored);
      for (const std::weak_ptr<Connection>& held : connections_) {
        if (const std::shared_ptr<Connection> c = held.lock()) c->Close();
      }
      connections_.clear();
    });
  }

 private:
  void Accept() {
    // Each socket on io_ itself, not on strand_: a connection makes its own strand.
    acceptor_.async_accept(io_, [this](std::error_code error, tcp::socket socket) {
      if (!acceptor_.is_open()) return;
      if (!error) Admit(std::move(socket));
      Accept();
    });
  }

  void Admit(tcp::socket socket) {
    if (open_.load() >= settings_.Limits.MaxConnections) return Connection::Refuse(std::move(socket));
    ++open_;
    std::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    auto connection = std::make_shared<Connection>(std::move(socket), catalog_, settings_, open_);
    std::erase_if(connections_, [](const std::weak_ptr<Connection>& c) { return c.expired(); });
    connections_.push_back(connection);
    connection->Start();
  }

  const Catalog& catalog_;
  ServerSettings settings_;
  asio::io_context io_;
  // The acceptor's, the signals' and Stop's handlers run on it, one at a
  // time, for they all touch connections_.
  asio::strand<asio::io_context::executor_type> strand_;
  tcp::acceptor acceptor_;
  asio::signal_set signals_;
  std::atomic<std::size_t> open_{0};
  // On strand_ only.
  std::vector<std::weak_ptr<Connection>> connections_;
};

Server::Server(const Catalog& catalog, ServerSettings settings)
    : impl_(std::make_unique<Impl>(catalog, std::move(settings))) {}
Server::~Server() = default;
std::string Server::Listen() { return impl_->Listen(); }
bool Server::TakeActivatedSocket() { return impl_->TakeActivatedSocket(); }
std::uint16_t Server::Port() const { return impl_->Port(); }
std::string Server::Endpoint() const { return impl_->Endpoint(); }
void Server::Run() { impl_->Run(); }
void Server::Stop() { impl_->Stop(); }

}  // namespace quildo::serve
