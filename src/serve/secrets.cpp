#include "serve/secrets.h"

#include <fcntl.h>
#include <nettle/md5.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quildo::serve {
namespace {

// Group and others may not read, write or run the file.
constexpr mode_t kOthersBits = 077;
// Far above any list of users; a larger file is no secrets file.
constexpr off_t kMostSecretsBytes = 1 << 20;

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Compares every byte whatever the first difference, so that the time an
// answer takes tells nothing of how much of a digest was right.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t k = 0; k < a.size(); ++k) difference |= static_cast<unsigned char>(a[k] ^ b[k]);
  return difference == 0;
}

std::string LowerHex(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c + ('a' - 'A'));
  }
  return lower;
}

std::string ParseSecrets(const std::string& path, std::string_view text, Secrets& secrets) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    std::size_t blank = 0;
    while (blank < line.size() && !IsBlank(line[blank])) ++blank;
    std::string_view secret = line.substr(blank);
    while (!secret.empty() && IsBlank(secret.front())) secret.remove_prefix(1);
    while (!secret.empty() && IsBlank(secret.back())) secret.remove_suffix(1);
    if (secret.empty()) return path + ":" + std::to_string(number) + ": not a line \"user secret\"";
    secrets[std::string(line.substr(0, blank))] = std::string(secret);
  }
  return {};
}

// The file's mode is looked at on the open file, so that it cannot be
// swapped for another between the look and the read.
std::string ReadOpenSecrets(const std::string& path, int fd, Secrets& secrets) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return path + ": cannot read: " + std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return path + ": not a regular file";
  if ((status.st_mode & kOthersBits) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return path + ": others may read it (mode " + mode + "); make it readable by its owner only (chmod 600)";
  }
  if (status.st_size > kMostSecretsBytes) return path + ": too large for a file of secrets";
  return ParseSecrets(path, ReadAll(fd), secrets);
}

}  // namespace

std::string ReadSecrets(const std::string& path, Secrets& secrets) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return path + ": cannot open: " + std::strerror(errno);
  std::string error = ReadOpenSecrets(path, fd, secrets);
  ::close(fd);
  return error;
}

std::string AuthDigest(std::string_view msgId, std::string_view secret) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, msgId.size(), reinterpret_cast<const std::uint8_t*>(msgId.data()));
  md5_update(&context, secret.size(), reinterpret_cast<const std::uint8_t*>(secret.data()));
  std::uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t b : digest) {
    hex += kHex[b >> 4];
    hex += kHex[b & 0xF];
  }
  return hex;
}

Authenticator SecretsAuthenticator(Secrets secrets) {
  return [secrets = std::move(secrets)](std::string_view user, std::string_view digest, std::string_view msgId) {
    const auto found = secrets.find(user);
    if (found == secrets.end()) return false;
    return SameText(AuthDigest(msgId, found->second), LowerHex(digest));
  };
}

}  // namespace quildo::serve
