#pragma once

// The servers the DICT bench measures, run as programs, and its clients'
// view of them: connections, answers read to their end, memory.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quildo::bench {

// A program started with its standard input from a file (or /dev/null)
// and its standard error to one; stopped with SIGTERM when it goes.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::string& errPath, const std::string& inPath = "/dev/null");
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  pid_t Pid() const { return pid_; }
  // Waits for it to end; its exit code.
  int Wait();
  void Stop();

 private:
  pid_t pid_ = -1;
};

// Resident memory of pid and, with children, of every process below it
// (dictd serves each connection from a child), in kilobytes.
long ResidentKb(pid_t pid, bool children);

// A client connection on the loopback address with TCP_NODELAY, so that
// the client side adds no wait of its own.
class Connection {
 public:
  explicit Connection(int port);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool Open() const { return fd_ >= 0; }
  bool Send(std::string_view bytes);
  // One line without its CR LF; false when the server closed or limit passed.
  bool Line(std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // One whole answer: its status lines and texts up to the final status
  // line, whose code is returned (0 when the answer broke off).
  int Answer(std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  int fd_ = -1;
  std::string buffer_;
};

// Waits until something accepts connections on port; false after limit.
bool WaitForPort(int port, std::chrono::milliseconds limit);
int FreeLoopbackPort();

}  // namespace quildo::bench
