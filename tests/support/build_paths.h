#pragma once

#include <string>

namespace quildo::test {

// Folders of the build under test, found through QUILDO_BUILD_DIR, which
// CTest sets for every test program.
std::string BinDir();      // the programs
std::string SamplesDir();  // the sample dictionaries

}  // namespace quildo::test
