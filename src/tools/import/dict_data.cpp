#include "tools/import/dict_data.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "tools/import/source_input.h"

namespace quildo::sources {

namespace {

constexpr unsigned char kGzipMagic0 = 0x1F;
constexpr unsigned char kGzipMagic1 = 0x8B;
constexpr unsigned char kDeflate = 8;
constexpr std::size_t kGzipFixedHeader = 10;
constexpr std::size_t kGzipTrailer = 8;
constexpr unsigned char kFlagHeaderCrc = 0x02;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;
// zlib's window bits for a raw deflate stream, and for a gzip one.
constexpr int kRawDeflate = -15;
constexpr int kGzipWrapped = 16 + 15;
constexpr std::size_t kInflateStep = 256 * 1024;
constexpr std::uint64_t kMiB = 1024 * 1024;

// Little-endian, as gzip stores its numbers: the bytes 34 12 (hex) give 0x1234. The casts keep a
// byte above 0x7F from turning negative where char is signed. The caller makes sure that at + 1
// lies inside b.
unsigned Word16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8);
}

std::uint32_t Word32(std::string_view b, std::size_t at) {
  return Word16(b, at) | (std::uint32_t{Word16(b, at + 2)} << 16);
}

bool EndsWith(const std::string& name, std::string_view suffix) { return name.ends_with(suffix); }

// The gzip header's fields that dictzip uses.
struct GzipHeader {
  std::size_t DataStart = 0;
  std::string_view ChunkList;  // the "RA" field's data; empty without it
};

bool SkipZeroTerminated(std::string_view b, std::size_t& at) {
  const std::size_t zero = b.find('\0', at);
  if (zero == std::string_view::npos) return false;
  at = zero + 1;
  return true;
}

// Walks the subfields of the extra field: two id bytes, a two-byte length, then that many bytes of
// data. A length running past the field fails, while fewer than four bytes left at the end are
// ignored. Without an "RA" subfield the result is still true and list stays as it was.
bool FindChunkList(std::string_view extra, std::string_view& list) {
  std::size_t at = 0;
  while (at + 4 <= extra.size()) {
    const std::size_t length = Word16(extra, at + 2);
    if (at + 4 + length > extra.size()) return false;
    if (extra[at] == 'R' && extra[at + 1] == 'A') list = extra.substr(at + 4, length);
    at += 4 + length;
  }
  return true;
}

// Gzip fixes the order of the optional parts (extra field, name, comment, header checksum), so at
// has to move over them in this order. ChunkList points into b and is valid only as long as those
// bytes are.
bool ReadGzipHeader(std::string_view b, GzipHeader& header) {
  if (b.size() < kGzipFixedHeader + kGzipTrailer || static_cast<unsigned char>(b[0]) != kGzipMagic0 ||
      static_cast<unsigned char>(b[1]) != kGzipMagic1 || static_cast<unsigned char>(b[2]) != kDeflate) {
    return false;
  }
  const auto flags = static_cast<unsigned char>(b[3]);
  std::size_t at = kGzipFixedHeader;
  if (flags & kFlagExtra) {
    if (at + 2 > b.size()) return false;
    const std::size_t length = Word16(b, at);
    if (at + 2 + length > b.size() || !FindChunkList(b.substr(at + 2, length), header.ChunkList)) return false;
    at += 2 + length;
  }
  if ((flags & kFlagName) && !SkipZeroTerminated(b, at)) return false;
  if ((flags & kFlagComment) && !SkipZeroTerminated(b, at)) return false;
  if (flags & kFlagHeaderCrc) at += 2;
  if (at > b.size()) return false;
  header.DataStart = at;
  return true;
}

z_stream* Stream(void* p) { return static_cast<z_stream*>(p); }

}  // namespace

std::uint64_t MachineMemoryBytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return UINT64_MAX;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::string InflateGzip(std::string_view compressed, std::string& out, std::uint64_t limit) {
  z_stream z{};
  if (inflateInit2(&z, kGzipWrapped) != Z_OK) return "cannot start zlib";
  out.clear();
  int result = Z_OK;
  while (result == Z_OK) {
    // zlib takes at most 4 GiB of input at a time.
    if (z.avail_in == 0 && !compressed.empty()) {
      const std::size_t piece = std::min<std::size_t>(compressed.size(), UINT_MAX);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
      z.avail_in = static_cast<uInt>(piece);
      compressed.remove_prefix(piece);
    }
    const std::size_t at = out.size();
    if (at + kInflateStep > limit) {
      inflateEnd(&z);
      return "inflates to more than " + std::to_string(limit / kMiB) + " MiB, more than can be held in memory here";
    }
    out.resize(at + kInflateStep);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + at);
    z.avail_out = static_cast<uInt>(kInflateStep);
    result = inflate(&z, Z_NO_FLUSH);
    out.resize(at + kInflateStep - z.avail_out);
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;  // the stream stops short
  }
  inflateEnd(&z);
  if (result != Z_STREAM_END) return "damaged compressed data (" + std::string(z.msg ? z.msg : "cut short") + ")";
  out.shrink_to_fit();
  return {};
}

DictData::DictData() = default;

DictData::~DictData() {
  if (stream_ != nullptr) {
    inflateEnd(Stream(stream_));
    delete Stream(stream_);
  }
}

std::string DictData::Open(const std::string& path) {
  path_ = path;
  const bool compressed = EndsWith(path, ".dz") || EndsWith(path, ".gz");
  if (!compressed) {
    // Read where each definition lies, so that memory holds none but the
    // one being read, however large the file.
    const int error = file_.Open(path, os::FileAccess::ReadOnly);
    if (error == 0) return OpenInFile();
    if (!os::IsRefusedKind(error)) return path + ": cannot read: " + os::DescribeOpenError(error);
  }
  // A pipe has no offsets to read at: it is read whole, as are the
  // compressed bytes, which stay far smaller than what they stand for.
  if (const int error = ReadToEnd(path, bytes_); error != 0) {
    return path + ": cannot read: " + std::strerror(error);
  }
  if (!compressed) {
    size_ = bytes_.size();
    return {};
  }
  GzipHeader header;
  if (!ReadGzipHeader(bytes_, header)) return path + ": not a gzip or dictzip file";
  if (!header.ChunkList.empty()) return OpenChunked();
  std::string inflated;
  if (std::string problem = InflateGzip(bytes_, inflated); !problem.empty()) return path + ": " + problem;
  bytes_ = std::move(inflated);
  size_ = bytes_.size();
  return {};
}

std::string DictData::OpenInFile() {
  const std::int64_t size = file_.Size();
  if (size < 0) return path_ + ": cannot read: " + std::strerror(errno);
  size_ = static_cast<std::uint64_t>(size);
  inFile_ = true;
  return {};
}

std::string DictData::ReadFromFile(std::uint64_t offset, std::uint64_t length, std::string& out) {
  out.resize(static_cast<std::size_t>(length));
  const os::IoResult read = file_.ReadAt(offset, out.data(), out.size());
  if (read.Complete(out.size())) return {};
  if (read.error != 0) return path_ + ": cannot read: " + std::strerror(read.error);
  return path_ + ": the file was cut short while it was read (" + std::to_string(offset + read.bytes) + " bytes of " +
         std::to_string(size_) + ")";
}

std::string DictData::OpenChunked() {
  GzipHeader header;
  ReadGzipHeader(bytes_, header);
  const std::string_view list = header.ChunkList;
  const std::string damaged = path_ + ": the dictzip chunk list is damaged";
  if (list.size() < 6) return damaged;
  chunkLength_ = Word16(list, 2);
  const std::size_t count = Word16(list, 4);
  if (chunkLength_ == 0 || list.size() < 6 + 2 * count) return damaged;
  // The list holds compressed sizes, summed here into positions: data from byte 50 with chunks of
  // 100 and 120 bytes gives 50, 150 and 270. The extra last entry is where the last chunk ends.
  std::uint64_t at = header.DataStart;
  chunkStarts_.push_back(at);
  for (std::size_t k = 0; k < count; ++k) {
    at += Word16(list, 6 + 2 * k);
    chunkStarts_.push_back(at);
  }
  if (at + kGzipTrailer > bytes_.size()) return path_ + ": the file ends before its last compressed chunk";
  size_ = Word32(bytes_, bytes_.size() - 4);  // the length modulo 2^32, as gzip keeps it
  // Every chunk but the last is full and the last is not empty: three chunks of 1000 bytes allow
  // sizes from 2001 to 3000. LoadChunk relies on this when it subtracts to get the last chunk's
  // length.
  if (size_ > std::uint64_t{count} * chunkLength_ || size_ + chunkLength_ <= std::uint64_t{count} * chunkLength_) {
    return damaged;
  }
  stream_ = new z_stream{};
  if (inflateInit2(Stream(stream_), kRawDeflate) != Z_OK) return path_ + ": cannot start zlib";
  chunked_ = true;
  return CheckChunks();
}

// Inflates every chunk once and compares the checksum of the whole with the
// one gzip keeps, since a damaged chunk can inflate to the right length.
std::string DictData::CheckChunks() {
  uLong crc = crc32(0, nullptr, 0);
  for (std::size_t k = 0; k + 1 < chunkStarts_.size(); ++k) {
    if (std::string problem = LoadChunk(k); !problem.empty()) return problem;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(chunkText_.data()), static_cast<uInt>(chunkText_.size()));
  }
  if (crc != Word32(bytes_, bytes_.size() - kGzipTrailer)) {
    return path_ + ": damaged compressed data (its checksum does not match)";
  }
  return {};
}

std::string DictData::LoadChunk(std::size_t chunk) {
  if (chunk == loadedChunk_) return {};
  loadedChunk_ = SIZE_MAX;
  z_stream* z = Stream(stream_);
  inflateReset(z);
  const std::uint64_t begin = chunkStarts_[chunk];
  z->next_in = reinterpret_cast<Bytef*>(bytes_.data() + begin);
  z->avail_in = static_cast<uInt>(chunkStarts_[chunk + 1] - begin);
  chunkText_.resize(chunkLength_);
  z->next_out = reinterpret_cast<Bytef*>(chunkText_.data());
  z->avail_out = static_cast<uInt>(chunkLength_);
  const int result = inflate(z, Z_SYNC_FLUSH);
  const std::size_t produced = chunkLength_ - z->avail_out;
  const bool last = chunk + 2 == chunkStarts_.size();
  const std::size_t expected =
      last ? static_cast<std::size_t>(size_ - std::uint64_t{chunk} * chunkLength_) : chunkLength_;
  if ((result != Z_OK && result != Z_STREAM_END) || produced != expected) {
    return path_ + ": damaged compressed data in chunk " + std::to_string(chunk + 1);
  }
  chunkText_.resize(produced);
  loadedChunk_ = chunk;
  return {};
}

std::string DictData::Read(std::uint64_t offset, std::uint64_t length, std::string& out) {
  if (offset > size_ || length > size_ - offset) {
    return path_ + ": a definition at byte " + std::to_string(offset) + " (" + std::to_string(length) +
           " bytes) lies past the end of the file (" + std::to_string(size_) + " bytes)";
  }
  out.clear();
  if (inFile_) return ReadFromFile(offset, length, out);
  if (!chunked_) {
    out.assign(bytes_, static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    return {};
  }
  while (length > 0) {
    const std::size_t chunk = static_cast<std::size_t>(offset / chunkLength_);
    if (std::string problem = LoadChunk(chunk); !problem.empty()) return problem;
    const std::size_t within = static_cast<std::size_t>(offset % chunkLength_);
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(length, chunkText_.size() - within));
    out.append(chunkText_, within, take);
    offset += take;
    length -= take;
  }
  return {};
}

}  // namespace quildo::sources
