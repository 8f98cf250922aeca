#pragma once

#include <cstddef>

// The process's list of file mappings and its bus-error handler: a read of
// a page of a registered mapping whose file was shortened under it gets a
// page of zeros in its place, and the mapping is marked as cut. A bus error
// anywhere else goes to the handler that was there before (or ends the
// program as it would have).
namespace quildo::os::mapping_guard {

// Registers the mapping at [start, start + length), installing the handler
// on first use; its slot, or -1 when every slot is taken or the handler
// cannot be installed (the mapping must not be read then).
int Register(const void* start, std::size_t length);
void Unregister(int slot);
bool Cut(int slot);

}  // namespace quildo::os::mapping_guard
