#include "search/folded_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "dict/crc32.h"
#include "dict/lock_hold.h"
#include "os/file_view.h"
#include "os/named_file.h"

namespace quildo::search {

namespace {

constexpr std::array<char, 8> kMagic = {'Q', 'L', 'D', 'F', 'O', 'L', 'D', '\n'};
// Moves on whenever the file's layout or the folding rules change.
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::string_view kSuffix = ".fold";

// The head of a cache file; the entries follow it as FoldedIndexEntry,
// little-endian as every machine this runs on writes them.
struct CacheHead {
  std::array<char, 8> Magic = kMagic;
  std::uint32_t Version = kFormatVersion;
  std::uint32_t Checksum = 0;  // of the head with this field 0, then the entries
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  std::int64_t ModifiedNanoseconds = 0;
  std::int64_t ChangedSeconds = 0;
  std::int64_t ChangedNanoseconds = 0;
  std::uint64_t Count = 0;
};
static_assert(sizeof(CacheHead) == 80);

CacheHead HeadFor(const os::FileStamp& stamp) {
  CacheHead head;
  head.Device = stamp.Device;
  head.Inode = stamp.Inode;
  head.Size = stamp.Size;
  head.ModifiedSeconds = stamp.ModifiedSeconds;
  head.ModifiedNanoseconds = stamp.ModifiedNanoseconds;
  head.ChangedSeconds = stamp.ChangedSeconds;
  head.ChangedNanoseconds = stamp.ChangedNanoseconds;
  return head;
}

os::FileStamp StampOf(const CacheHead& head) {
  os::FileStamp stamp;
  stamp.Device = head.Device;
  stamp.Inode = head.Inode;
  stamp.Size = head.Size;
  stamp.ModifiedSeconds = head.ModifiedSeconds;
  stamp.ModifiedNanoseconds = head.ModifiedNanoseconds;
  stamp.ChangedSeconds = head.ChangedSeconds;
  stamp.ChangedNanoseconds = head.ChangedNanoseconds;
  return stamp;
}

bool SameFileState(const CacheHead& a, const CacheHead& b) {
  return a.Magic == b.Magic && a.Version == b.Version && StampOf(a).SameState(StampOf(b));
}

std::uint32_t Checksum(CacheHead head, const void* entries, std::size_t bytes) {
  head.Checksum = 0;
  const std::uint32_t seed = Crc32(&head, sizeof head);
  return static_cast<std::uint32_t>(::crc32_z(seed, static_cast<const Bytef*>(entries), static_cast<z_size_t>(bytes)));
}

std::string CachePath(const std::string& folder, const os::FileStamp& stamp) {
  std::array<char, 48> name{};
  std::snprintf(name.data(), name.size(), "%llx-%llx", static_cast<unsigned long long>(stamp.Device),
                static_cast<unsigned long long>(stamp.Inode));
  return folder + "/" + name.data() + std::string(kSuffix);
}

// The stamp and block epoch of dict as it reads the file now; false when
// the lock was not had or the file is not known.
bool StateNow(Dictionary& dict, os::FileStamp& stamp, bool& racy, std::uint32_t& epoch) {
  const LockHold hold(dict.Lock(), dict.LockWait());
  if (!hold) return false;
  dict.FollowFile();
  stamp = dict.StampAsRead(racy);
  epoch = dict.BlockEpoch();
  return stamp.Inode != 0;
}

// Makes folder and the folders above it (0700: what a user looks up is
// nobody else's business); false when it is not there after.
bool MakeFolder(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(folder.c_str(), 0700);
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether name holds nothing or a regular file: anything else (a FIFO
// above all, whose write would wait for a reader) is left alone.
bool Replaceable(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

// A cache file mapped, its entries read where they lie. Its head is
// checked as it opens; its checksum, which means reading every entry, once
// the index is in use (Verify).
class CacheFile final : public FoldedIndexStore {
 public:
  explicit CacheFile(std::string path) : path_(std::move(path)) {}

  // Whether the file is there and its head is expected's: the same
  // dictionary file in the same state, and as many entries as its size holds.
  bool Open(const CacheHead& expected) {
    if (!Replaceable(path_)) return false;
    os::File file;
    if (file.Open(path_, os::FileAccess::ReadOnly) != 0 || file.Stamp(stamp_) != 0) return false;
    const std::int64_t size = stamp_.Size;
    if (size < static_cast<std::int64_t>(sizeof(CacheHead)) || !view_.Map(file, static_cast<std::uint64_t>(size)))
      return false;
    std::memcpy(&head_, view_.Bytes().data(), sizeof head_);
    const std::uint64_t room = (view_.Bytes().size() - sizeof(CacheHead)) / sizeof(FoldedIndexEntry);
    const bool whole = sizeof(CacheHead) + room * sizeof(FoldedIndexEntry) == view_.Bytes().size();
    return whole && head_.Count == room && SameFileState(head_, expected) && !Lost();
  }

  std::span<const FoldedIndexEntry> Entries() const override {
    // The head's 80 bytes keep the entries on their alignment in the page.
    const auto* first = reinterpret_cast<const FoldedIndexEntry*>(view_.Bytes().data() + sizeof(CacheHead));
    return {first, static_cast<std::size_t>(head_.Count)};
  }
  // A file cut in its last page reads as zeros past the cut without a
  // fault, one cut further back reads so once the read of a lost page has
  // faulted: either way the last entry, whose place is never 0, is zeros.
  bool Lost() const override {
    const std::span<const FoldedIndexEntry> entries = Entries();
    if (entries.empty()) return view_.Cut();
    const auto* last = reinterpret_cast<const volatile std::uint16_t*>(&entries.back().Pos);
    return *last == 0 || view_.Cut();
  }
  bool Verify() const override {
    const std::span<const FoldedIndexEntry> entries = Entries();
    const bool holds = Checksum(head_, entries.data(), entries.size_bytes()) == head_.Checksum;
    return holds && !view_.Cut();  // zeros read in place of a cut may hold by chance
  }
  void Discard() const override {
    // Only the file mapped: a sound one another run put in its place stays.
    os::FileStamp now;
    if (os::StampOfName(path_, now) == 0 && now.SameFile(stamp_)) (void)::unlink(path_.c_str());
  }

 private:
  std::string path_;
  os::FileStamp stamp_;
  os::FileView view_;
  CacheHead head_;
};

}  // namespace

std::shared_ptr<const FoldedIndex> ReadFoldedCache(const std::string& folder, Dictionary& dict) {
  os::FileStamp stamp;
  bool racy = false;
  std::uint32_t epoch = 0;
  if (!StateNow(dict, stamp, racy, epoch) || racy) return nullptr;
  auto file = std::make_shared<CacheFile>(CachePath(folder, stamp));
  if (!file->Open(HeadFor(stamp))) return nullptr;
  return std::make_shared<const FoldedIndex>(std::move(file), epoch);
}

void WriteFoldedCache(const std::string& folder, Dictionary& dict, const FoldedIndex& index) {
  os::FileStamp stamp;
  bool racy = false;
  std::uint32_t epoch = 0;
  if (!StateNow(dict, stamp, racy, epoch) || racy || epoch != index.Epoch()) return;
  if (!MakeFolder(folder)) return;
  const std::string path = CachePath(folder, stamp);
  if (!Replaceable(path)) return;
  CacheHead head = HeadFor(stamp);
  const std::span<const FoldedIndexEntry> entries = index.Entries();
  head.Count = entries.size();
  const std::size_t bytes = entries.size() * sizeof(FoldedIndexEntry);
  head.Checksum = Checksum(head, entries.data(), bytes);
  std::string file;
  file.reserve(sizeof head + bytes);
  file.append(reinterpret_cast<const char*>(&head), sizeof head);
  file.append(reinterpret_cast<const char*>(entries.data()), bytes);
  (void)os::ReplaceNamedFile(path, file);
}

}  // namespace quildo::search
