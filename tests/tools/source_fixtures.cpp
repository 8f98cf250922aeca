#include "source_fixtures.h"

#include <zlib.h>

#include "support/temp_dir.h"

namespace quildo::test {

namespace {

// A digit's value is its place in this string, so the order must not change.
constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Low byte first, as gzip wants it: 258 in two bytes gives 02 01.
void PutLittle(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// High byte first, for the numbers in StarDict's files: 258 in two bytes gives 01 02.
void PutBig(std::string& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Compresses one piece and returns what it yields. The stream carries on from call to call, and
// the buffer is sized so that one deflate call can take the whole piece.
std::string Deflate(z_stream& z, std::string_view in, int flush) {
  std::string out(deflateBound(&z, static_cast<uLong>(in.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, flush);
  out.resize(out.size() - z.avail_out);
  return out;
}

std::string GzipHeader(const std::string& extra) {
  std::string out = "\x1F\x8B\x08";
  // 0x04 announces an extra field; its two-byte length must then follow the fixed ten bytes.
  out += static_cast<char>(extra.empty() ? 0 : 0x04);
  out += std::string(4, '\0');  // no time
  out += '\0';
  out += '\x03';  // made on Unix
  if (!extra.empty()) {
    PutLittle(out, extra.size(), 2);
    out += extra;
  }
  return out;
}

// Checksum and length are those of the uncompressed text.
void PutTrailer(std::string& out, const std::string& text) {
  PutLittle(out, crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())), 4);
  PutLittle(out, text.size(), 4);
}

}  // namespace

// The loop runs at least once, so 0 gives "A"; 64 gives "BA".
std::string DictdNumber(std::uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 64]);
    value /= 64;
  } while (value != 0);
  return digits;
}

std::string Dictzip(const std::string& text, std::size_t chunkLength) {
  z_stream z{};
  // The negative window size asks for raw deflate data, without zlib's own header and trailer.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::vector<std::string> chunks;
  for (std::size_t at = 0; at < text.size(); at += chunkLength) {
    const bool last = at + chunkLength >= text.size();
    // A full flush ends the chunk on a byte boundary and forgets what came before, so a reader can
    // unpack any chunk alone. With 150 bytes and chunks of 64 the pieces are 64, 64 and 22, and
    // the third finishes the stream.
    chunks.push_back(Deflate(z, std::string_view(text).substr(at, chunkLength), last ? Z_FINISH : Z_FULL_FLUSH));
  }
  deflateEnd(&z);
  std::string list;
  PutLittle(list, 1, 2);
  PutLittle(list, chunkLength, 2);
  PutLittle(list, chunks.size(), 2);
  // Sizes are stored in two bytes, so a compressed chunk must stay below 65536 bytes.
  for (const std::string& c : chunks) PutLittle(list, c.size(), 2);
  std::string extra = "RA";
  PutLittle(extra, list.size(), 2);
  extra += list;
  std::string out = GzipHeader(extra);
  for (const std::string& c : chunks) out += c;
  PutTrailer(out, text);
  return out;
}

std::string Gzip(const std::string& text) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out = GzipHeader("") + Deflate(z, text, Z_FINISH);
  deflateEnd(&z);
  PutTrailer(out, text);
  return out;
}

void WriteDictd(const std::string& base, const std::vector<Definition>& definitions, bool compressed,
                std::size_t chunkLength) {
  std::string index;
  std::string dict;
  std::vector<Definition> all = {{"00-database-info", "A test database\n"}};
  all.insert(all.end(), definitions.begin(), definitions.end());
  for (const auto& [word, text] : all) {
    index += word + "\t" + DictdNumber(dict.size()) + "\t" + DictdNumber(text.size()) + "\n";
    dict += text;
  }
  WriteBytes(base + ".index", index);
  if (compressed)
    WriteBytes(base + ".dict.dz", Dictzip(dict, chunkLength));
  else
    WriteBytes(base + ".dict", dict);
}

void WriteStarDict(const std::string& base, const std::vector<StarDictEntry>& entries, const StarDictOptions& options) {
  std::string idx;
  std::string dict;
  for (const StarDictEntry& e : entries) {
    idx += e.Word;
    idx += '\0';
    PutBig(idx, dict.size(), options.Offsets64 ? 8 : 4);
    PutBig(idx, e.Data.size(), 4);
    dict += e.Data;
  }
  std::string ifo = "StarDict's dict ifo file\nversion=" + options.Version +
                    "\nbookname=test\nwordcount=" + std::to_string(entries.size()) +
                    "\nidxfilesize=" + std::to_string(idx.size()) + "\n";
  if (options.Offsets64) ifo += "idxoffsetbits=64\n";
  if (!options.SameTypeSequence.empty()) ifo += "sametypesequence=" + options.SameTypeSequence + "\n";
  if (!options.Synonyms.empty()) ifo += "synwordcount=" + std::to_string(options.Synonyms.size()) + "\n";
  WriteBytes(base + ".ifo", ifo);
  if (options.CompressIdx)
    WriteBytes(base + ".idx.gz", Gzip(idx));
  else
    WriteBytes(base + ".idx", idx);
  if (options.CompressDict)
    WriteBytes(base + ".dict.dz", Dictzip(dict, 64));
  else
    WriteBytes(base + ".dict", dict);
  if (options.Synonyms.empty()) return;
  std::string syn;
  for (const auto& [word, position] : options.Synonyms) {
    syn += word;
    syn += '\0';
    PutBig(syn, position, 4);
  }
  WriteBytes(base + ".syn", syn);
}

}  // namespace quildo::test
