#pragma once

// The file beside a dictionary that holds, while an edit changes the
// dictionary, the bytes the edit overwrites and the dictionary's length.
// It is written and flushed before the first byte of the dictionary
// changes and removed once the dictionary is flushed, so that a journal
// found later belongs to an edit cut short, which it undoes. A journal that
// was itself cut short is recognised by its length, checksum and closing
// mark; the dictionary had not been touched then.

#include <cstdint>
#include <string>
#include <vector>

#include "os/file.h"

namespace quildo {

struct JournalRegion {
  std::uint32_t Offset = 0;
  std::vector<std::uint8_t> Bytes;  // as they were before the edit
};

struct RollbackJournal {
  std::uint64_t Length = 0;  // the dictionary's length before the edit
  std::vector<JournalRegion> Regions;
};

enum class JournalState : std::uint8_t {
  Absent,
  Whole,       // a journal of an edit cut short: the dictionary must be rolled back
  Torn,        // cut short while it was written; the dictionary is as before
  Unreadable,  // there, but could not be read (Error)
};

// DICT + "-journal".
std::string JournalPathOf(const std::string& dictionaryPath);

std::string EncodeJournal(const RollbackJournal& journal);
// False when bytes are not one whole journal.
bool DecodeJournal(const std::string& bytes, RollbackJournal& journal);

JournalState ReadJournal(const std::string& path, RollbackJournal& journal, int& error);

// Puts the journal's bytes back into file and cuts it to the old length,
// then flushes it; 0 or the first errno.
[[nodiscard]] int ApplyJournal(const os::File& file, const RollbackJournal& journal);

// Puts regions over count bytes read from a file at offset, of which got
// arrived, and cuts what lies at or past limit: the file as a journal says
// it was, or as an edit's writes not yet made will leave it. Returns how
// many of the bytes now hold the file's.
std::size_t OverlayRegions(const std::vector<JournalRegion>& regions, std::uint64_t limit, std::uint64_t offset,
                           std::uint8_t* bytes, std::size_t count, std::size_t got);

}  // namespace quildo
