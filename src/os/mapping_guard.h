#pragma once

#include <cstddef>

// The process's list of file mappings and its bus-error handler: a copy
// out of a registered mapping that meets a page whose file bytes were cut
// from under it stops there, fails, and marks the mapping as cut. A bus
// error anywhere else (or in a mapping read outside such a copy) goes to the
// handler that was there before, or ends the program as it would have.
namespace quildo::os::mapping_guard {

// Registers the mapping at [start, start + length), installing the handler
// on first use; its slot, or -1 when every slot is taken or the handler
// cannot be installed (the mapping must not be read then).
int Register(const void* start, std::size_t length);
// The same for a private mapping that is read in place: a page of it with
// no file bytes behind it is replaced, with the rest of the mapping, by
// zeros, the mapping is marked cut, and the read that faulted goes on.
int RegisterZeroFilled(const void* start, std::size_t length);
void Unregister(int slot);
bool Cut(int slot);

// Copies count bytes at from, which lie in a registered mapping, to to;
// false, with that mapping marked cut, when a page of them had no file
// bytes behind it (what to holds then is of no use).
bool Copy(void* to, const void* from, std::size_t count);

}  // namespace quildo::os::mapping_guard
