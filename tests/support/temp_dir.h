#pragma once

#include <string>
#include <string_view>

namespace quildo::test {

// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
 public:
  // Where the files live: on the disk, or in memory (/dev/shm where there
  // is one), for tests that make thousands of edits, each of them flushed.
  enum class Medium { Disk, Memory };

  explicit TempDir(Medium medium = Medium::Disk);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path()/name
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);

}  // namespace quildo::test
