#pragma once

// Files held in memory, for tests and fuzzing of the dictionary's own
// logic at memory speed: flushes and folder flushes are counted, not
// performed, and the journal is kept as a file of the store. Every write
// moves the file's times on by a nanosecond of a clock of the store's own,
// far in the past, so that a stamp is never racy and tells every change.
// Locks always succeed: the store is for one dictionary at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dict/file_store.h"

namespace quildo {

class MemoryFiles : public FileStore {
 public:
  // Makes path hold bytes, as the same file when it is there already.
  void Put(const std::string& path, const std::string& bytes);
  void Put(const std::string& path, const std::vector<std::uint8_t>& bytes);
  // What path holds; empty when it is not there.
  std::string Bytes(const std::string& path) const;
  // Whether path holds exactly bytes (a file that is not there holds
  // none), compared where they lie instead of through a copy.
  bool Holds(const std::string& path, const std::string& bytes) const;
  bool Has(const std::string& path) const { return files_.count(path) != 0; }
  // How many flushes (of files, folders and journals) were asked for.
  std::uint64_t Flushes() const { return flushes_; }

  int Open(const std::string& path, os::FileAccess access, std::unique_ptr<StoredFile>& file) override;
  std::string ResolvedPath(const std::string& path) const override { return path; }
  int StampOfName(const std::string& path, os::FileStamp& stamp) const override;
  int WriteJournal(const std::string& path, const std::string& bytes, std::uint32_t mode) override;
  int ReadWhole(const std::string& path, std::size_t maxBytes, std::string& bytes) const override;
  int RemoveFile(const std::string& path) override;
  int SyncFolderOf(const std::string& path) override;
  int MoveAside(const std::string& from, const std::string& to) override;
  bool MayHaveNamesStartingWith(const std::string& prefix) const override;

  // One file's bytes and stamp, shared by its name and its opens.
  struct Node {
    std::vector<std::uint8_t> Bytes;
    os::FileStamp Stamp;
  };
  // Moves the node's times on and notes its size.
  void Touch(Node& node);
  void CountFlush() { ++flushes_; }

 private:
  std::shared_ptr<Node> Made(const std::string& path);

  std::map<std::string, std::shared_ptr<Node>> files_;
  std::uint64_t nextInode_ = 1;
  std::int64_t clockNs_ = 1;
  std::uint64_t flushes_ = 0;
};

}  // namespace quildo
