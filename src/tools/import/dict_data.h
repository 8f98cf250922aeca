#pragma once

// The definitions file of a dictd or StarDict dictionary, plain or
// compressed with dictzip (gzip whose header lists chunks that can be
// inflated one by one, so that only the chunk a definition lies in is
// inflated). A gzip file without that list is inflated whole; a plain file
// is read where each definition lies.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "os/file.h"

namespace quildo::sources {

// The bytes of memory the machine has; what a whole inflated file may take
// at most, since a few compressed bytes can stand for any number.
std::uint64_t MachineMemoryBytes();

// Inflates a whole gzip stream of any length into at most limit bytes; an
// empty text or what is wrong with it (saying how large it may become).
std::string InflateGzip(std::string_view compressed, std::string& out, std::uint64_t limit = MachineMemoryBytes());

class DictData {
 public:
  DictData();
  ~DictData();
  DictData(const DictData&) = delete;
  DictData& operator=(const DictData&) = delete;

  // Reads path (compressed when its name ends in ".dz" or ".gz"); an empty
  // text, or what is wrong, naming the file.
  std::string Open(const std::string& path);
  // The bytes [offset, offset + length) into out; an empty text, or what is
  // wrong (past the end, damaged compressed data).
  std::string Read(std::uint64_t offset, std::uint64_t length, std::string& out);
  std::uint64_t Size() const { return size_; }

 private:
  std::string OpenInFile();
  std::string ReadFromFile(std::uint64_t offset, std::uint64_t length, std::string& out);
  std::string OpenChunked();
  std::string CheckChunks();
  std::string LoadChunk(std::size_t chunk);

  std::string path_;
  os::File file_;  // a plain file, read where each definition lies
  bool inFile_ = false;
  std::string bytes_;  // else the file as it is, or inflated
  bool chunked_ = false;
  std::uint64_t size_ = 0;
  std::size_t chunkLength_ = 0;
  std::vector<std::uint64_t> chunkStarts_;  // in bytes_, one more than chunks
  std::size_t loadedChunk_ = SIZE_MAX;
  std::string chunkText_;
  void* stream_ = nullptr;  // the zlib stream for chunks
};

}  // namespace quildo::sources
