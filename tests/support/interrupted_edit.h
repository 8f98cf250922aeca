#pragma once

// A dictionary file as an edit cut short in its commit leaves it.

#include <string>
#include <vector>

#include "dict/rollback_journal.h"

namespace quildo::test {

// Writes the journal of writes for the file at path as it is now beside
// it, then makes the writes: the file as an edit killed after its last
// write and before its flush leaves it.
void LeaveInterruptedEdit(const std::string& path, const std::vector<PendingWrite>& writes);

// A write of bytes at offset.
PendingWrite WriteOf(std::uint32_t offset, const std::string& bytes);

}  // namespace quildo::test
