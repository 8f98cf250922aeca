#pragma once

// A DICT server run as a program for the length of a test, and a client
// that talks to it over a plain socket.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quildo::test {

// Starts program with arguments, its standard error in a file, and waits
// for the line that tells where it listens ("... on ADDRESS:PORT", the
// port read from it). Stopped with SIGTERM when it goes.
class ServerProcess {
 public:
  ServerProcess(const std::string& program, const std::vector<std::string>& arguments, std::string_view readyText);
  // A server told its port, which is ready once it takes a connection.
  ServerProcess(const std::string& program, const std::vector<std::string>& arguments, int port);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Started() const { return port_ != 0; }
  int Port() const { return port_; }
  // What it wrote on standard error so far.
  std::string Errors() const;
  // SIGTERM, then its exit code (128 + the signal when one ended it).
  int Stop();
  // Its resident memory, in kilobytes (0 once it ended).
  long ResidentKb() const;
  pid_t Pid() const { return pid_; }

 private:
  bool Spawn(const std::string& program, const std::vector<std::string>& arguments);
  // Whether it still runs; forgets it once it ended.
  bool Running();

  std::string errPath_;
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A free port on the loopback address, for a server that cannot be told to
// take any (dictd).
int FreeLoopbackPort();

// Whether the program is installed: a test skips without it.
std::optional<std::string> InstalledProgram(const std::string& name);

class RawClient {
 public:
  explicit RawClient(int port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return fd_ >= 0; }
  bool Send(std::string_view bytes);
  // Reads until what was read ends with end (or holds it, when anywhere),
  // the server closes, or the time is up; returns all that was read.
  std::string ReadUntil(std::string_view end, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Reads until the server closes; false when it did not within limit.
  bool ReadsToClose(std::string& read, std::chrono::milliseconds limit);
  // Closes at once with a reset, as a client that dies does.
  void Abort();

 private:
  int fd_ = -1;
};

}  // namespace quildo::test
