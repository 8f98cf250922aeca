#include "dict/dictionary.h"

#include <algorithm>
#include <cstring>

#include "dict/lock_hold.h"
#include "os/file.h"

namespace quildo {

namespace {
std::string ErrnoText(int error) { return std::strerror(error); }
}  // namespace

std::string DescribeStatus(const DictionaryStatus& status) {
  switch (status.Fault) {
    case DictionaryFault::None:
      return "usable";
    case DictionaryFault::CannotOpen:
      if (os::IsRefusedKind(status.Error)) return "cannot be used: " + os::DescribeOpenError(status.Error);
      return "cannot open: " + os::DescribeOpenError(status.Error);
    case DictionaryFault::HeaderUnreadable:
      if (status.Error != 0) return "cannot read the header: " + ErrnoText(status.Error);
      // Error 0 here means a read that came short; Value then holds the bytes it got, as in "100
      // of 257 bytes".
      return "the file is shorter than its header (" + std::to_string(status.Value) + " of 257 bytes)";
    case DictionaryFault::BlockSizeInvalid:
      return "block size " + std::to_string(status.Value) + " is not between 1 and 8192";
    case DictionaryFault::IndexSizeTooSmall:
      return "index area of " + std::to_string(status.Value) + " bytes cannot hold the index terminator";
    case DictionaryFault::IndexUnreadable:
      if (status.Error != 0) return "cannot read the index area: " + ErrnoText(status.Error);
      return "the index area (" + std::to_string(status.Value) + " bytes at offset 256) is not whole in the file";
  }
  return "unknown fault";
}

void Dictionary::Init(const Text& fileName) {
  const UntimedHold hold(Lock());
  file_.ForgetFlushFailure();
  Open(fileName, os::FileAccess::ReadOnly);
}

void Dictionary::Open(const Text& fileName, os::FileAccess access) {
  FileName = fileName;
  OpenFile(access);
}

void Dictionary::OpenFile(os::FileAccess access) {
  const Text& fileName = FileName;
  status_ = {};
  if (const int error = file_.Open(fileName.str(), access); error != 0) {
    status_ = {DictionaryFault::CannotOpen, error, 0};
    LoadIndex();  // virtual: a derived dictionary builds its own state too
  } else {
    LoadFromFile();
  }
  ForgetBlocks();
}

void Dictionary::ReadHeader() {
  format::HeaderBytes header{};
  const os::IoResult read = ReadFileAt(0, header.data(), header.size());
  if (!read.Complete(header.size())) {
    status_ = {DictionaryFault::HeaderUnreadable, read.error, static_cast<std::uint32_t>(read.bytes)};
    return;
  }
  format::NormaliseHeader(header);
  Header = header;
  entryCount_ = HeaderWord(format::kEntryCountOffset);
  blockCount_ = HeaderWord(format::kBlockCountOffset);
  const std::uint16_t blockSize = HeaderWord(format::kBlockSizeOffset);
  const std::uint16_t indexSize = HeaderWord(format::kIndexSizeOffset);
  if (blockSize == 0 || blockSize > format::kMaxBlockSize) {
    status_ = {DictionaryFault::BlockSizeInvalid, 0, blockSize};
  } else if (indexSize < format::kIndexTerminatorSize) {
    status_ = {DictionaryFault::IndexSizeTooSmall, 0, indexSize};
  }
}

void Dictionary::LoadIndex() {
  Index.Release();
  walk_ = {};
  if (!status_.Ok()) return;
  // A copy, not the file's bytes in place: another program's edit rewrites
  // them while look-ups walk the slots.
  const std::uint16_t indexSize = HeaderWord(format::kIndexSizeOffset);
  std::vector<std::uint8_t> area = IndexSlots::AreaBuffer(indexSize);
  const os::IoResult read = ReadFileAt(format::kIndexAreaOffset, area.data(), area.size());
  if (!read.Complete(area.size())) {
    status_ = {DictionaryFault::IndexUnreadable, read.error, indexSize};
    return;
  }
  walk_ = Index.Read(std::move(area));
}

void Dictionary::Done() {
  const UntimedHold hold(Lock());
  Index.Release();
  file_.Unmap();
}

bool Dictionary::ReadBlock(std::uint16_t block, std::uint8_t* buffer) const {
  const UntimedHold hold(Lock());
  return ReadBlockLocked(block, buffer);
}

std::size_t Dictionary::ReadBlockBytes(std::uint16_t block, std::uint8_t* buffer) const {
  const UntimedHold hold(Lock());
  return ReadBlockBytesLocked(block, buffer);
}

bool Dictionary::ReadBlockLocked(std::uint16_t block, std::uint8_t* buffer) const {
  const std::uint16_t size = ValidBlockSize();
  return size != 0 && ReadBlockBytesLocked(block, buffer) == size;
}

std::size_t Dictionary::ReadBlockBytesLocked(std::uint16_t block, std::uint8_t* buffer) const {
  const std::uint16_t size = ValidBlockSize();
  if (size == 0) return 0;
  const std::uint32_t offset = format::BlockOffset(HeaderWord(format::kIndexSizeOffset), size, block);
  const os::IoResult read = ReadBlockAt(offset, buffer, size);
  return read.error != 0 ? 0 : read.bytes;
}

void Dictionary::LoadBlock(BlockCursor& reader, std::uint16_t block) {
  reader.Epoch = BlockEpoch();
  reader.BlockSize = ValidBlockSize();
  reader.LoadFailed = !ReadBlockLocked(block, reader.Block.data());
  if (reader.LoadFailed) reader.Block.fill(0);
}

// Sets the cursor before the first block: position 0 is the lower sentinel's slot, and EntryLength
// 0 says that no entry is decoded.
void Dictionary::InitCursor(EntryCursor& cursor) {
  cursor.IndexPos = 0;
  cursor.EntryLength = 0;
  cursor.Block = format::kNoBlock;
  cursor.EntryPos = 1;
  cursor.Word = HighestWord();
  cursor.PrevWord.Clear();
}

std::uint32_t Dictionary::NewBlockEpoch() {
  static std::atomic<std::uint32_t> last{0};
  std::uint32_t epoch = last.fetch_add(1, std::memory_order_relaxed) + 1;
  // A new reader's epoch is 0; after four billion reloads the count passes
  // it by.
  if (epoch == 0) epoch = last.fetch_add(1, std::memory_order_relaxed) + 1;
  return epoch;
}

void Dictionary::InitCursor(BlockCursor& reader) {
  InitCursor(reader.At);
  InitCursor(reader.Mark);
  reader.Epoch = 0;
  reader.BlockSize = 0;
  reader.LoadFailed = false;
  reader.TimedOut = false;
}

}  // namespace quildo
