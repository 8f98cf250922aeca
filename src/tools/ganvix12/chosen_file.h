#pragma once

#include <string>

namespace quildo::ganvix12 {

// Whether a file the user chose can be a dictionary: false for what the
// program refuses to open as one (a FIFO, a device, a socket, a folder).
// Opening it to see never blocks.
bool CanBeDictionary(const std::string& path);

}  // namespace quildo::ganvix12
