#include "support/dict_image.h"

#include <stdexcept>

#include "dict/dictionary.h"
#include "dict/format.h"
#include "support/temp_dir.h"

namespace quildo::test {

namespace {
// Low byte first: 0x0102 is stored as 02 01. The two bytes must already exist in the string.
void PutWord(std::string& s, std::size_t offset, std::uint16_t value) {
  s[offset] = static_cast<char>(value & 0xFF);
  s[offset + 1] = static_cast<char>(value >> 8);
}
std::string Word(std::uint16_t value) {
  std::string s(2, '\0');
  PutWord(s, 0, value);
  return s;
}
std::size_t Common(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}
}  // namespace

std::string RawEntry(std::uint8_t prefix, std::string_view suffix, std::uint8_t attribute, std::string_view body) {
  std::string e = Word(static_cast<std::uint16_t>(suffix.size() + 2 + body.size()));
  e += static_cast<char>(prefix);
  e += suffix;
  e += '\0';
  e += static_cast<char>(attribute);
  e += body;
  return e;
}

std::string EncodeEntry(std::uint8_t prefix, std::string_view suffix, std::string_view translation,
                        std::string_view example) {
  if (example.empty()) return RawEntry(prefix, suffix, 0x80, translation);
  std::string body(translation);
  body += '\0';
  body += '\x01';
  body += example;
  body += '\0';
  body += '\x80';
  return RawEntry(prefix, suffix, 0x90, body);
}

std::string PackEntries(const std::vector<WordEntry>& entries) {
  std::string out;
  std::string previous;
  for (const auto& e : entries) {
    const std::size_t p = Common(previous, e.word);
    out += EncodeEntry(static_cast<std::uint8_t>(p), std::string_view(e.word).substr(p), e.translation, e.example);
    previous = e.word;
  }
  out += std::string(2, '\0');
  return out;
}

DictImage::DictImage(std::uint16_t version, std::uint16_t storedBlockSize, std::uint16_t indexSize)
    : version_(version), storedBlockSize_(storedBlockSize), indexSize_(indexSize), header_(256, '\0') {
  PutWord(header_, 0x8C, version);
  if ((version >> 8) == 0) {
    PutWord(header_, 0x90, storedBlockSize);
    PutWord(header_, 0x96, indexSize);
  } else {
    PutWord(header_, 0x92, storedBlockSize);
    PutWord(header_, 0x98, indexSize);
  }
}

std::uint16_t DictImage::blockSize() const {
  // With version 0x0300, a stored size of 64 means blocks of 1024 bytes.
  return (version_ >> 8) == 3 ? static_cast<std::uint16_t>(storedBlockSize_ * 16) : storedBlockSize_;
}

void DictImage::AddIndexEntry(std::uint16_t block, std::string_view firstWord) {
  index_ += Word(block);
  index_ += firstWord;
  index_ += '\0';
  ++indexEntries_;
}

void DictImage::SetIndexArea(std::string bytes) {
  index_ = std::move(bytes);
  // Raw bytes are not counted as entries; the header then says 0 unless SetIndexCount gives a
  // number.
  indexEntries_ = 0;
}

void DictImage::SetBlock(std::uint16_t block, std::string bytes) { blocks_[block] = std::move(bytes); }

void DictImage::SetHeaderWord(std::size_t offset, std::uint16_t value) { PutWord(header_, offset, value); }

void DictImage::SetIndexCount(std::uint16_t count) { storedIndexCount_ = count; }

void DictImage::SetEntryCount(std::uint16_t count) { PutWord(header_, (version_ >> 8) == 0 ? 0x9E : 0xA0, count); }

std::string DictImage::Bytes() const {
  std::string out = header_;
  const int count = storedIndexCount_ >= 0 ? storedIndexCount_ : indexEntries_;
  PutWord(out, 0x9C, static_cast<std::uint16_t>(count));
  // A count set by SetIndexCount goes to 0x9C alone, so the two fields can be made to differ.
  if ((version_ >> 8) != 0 && storedIndexCount_ < 0) PutWord(out, 0x9E, static_cast<std::uint16_t>(count));
  std::string area = index_;
  if (area.size() > indexSize_) throw std::runtime_error("index does not fit its area");
  area.resize(indexSize_, '\0');
  out += area;
  if (!blocks_.empty()) {
    const std::size_t size = blockSize();
    const std::uint16_t last = blocks_.rbegin()->first;
    // Block numbers without contents become zero-filled blocks, which keeps later ones at their
    // offsets. The wider counter lets the loop end even when the last block is 65535.
    for (std::uint32_t b = 0; b <= last; ++b) {
      std::string block;
      if (auto it = blocks_.find(static_cast<std::uint16_t>(b)); it != blocks_.end()) block = it->second;
      if (block.size() > size) throw std::runtime_error("block contents exceed the block size");
      block.resize(size, '\0');
      out += block;
    }
  }
  return out;
}

void DictImage::WriteTo(const std::string& path) const { WriteBytes(path, Bytes()); }

std::uint16_t WriteBlockDamagedCopy(const std::string& source, const std::string& path) {
  Dictionary dict;
  dict.Init(Text(source));
  std::string bytes = ReadBytes(source);
  const std::uint32_t at = format::BlockOffset(dict.IndexSize(), dict.BlockSize(), dict.IndexBlock(2));
  bytes[at] = bytes[at + 1] = '\xFF';
  WriteBytes(path, bytes);
  return dict.IndexBlock(2);
}

}  // namespace quildo::test
