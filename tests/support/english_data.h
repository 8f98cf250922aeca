#pragma once

// A tiny spelling dictionary and WordNet exception lists written into a
// folder, so that English base forms are tested on data of the test's own.

#include <string>

#include "support/temp_dir.h"

namespace quildo::test {

// run, walk, bake and study with their -ing, -ed and -s forms; went, mice
// and better as WordNet lists them.
inline void WriteEnglishData(const std::string& folder) {
  WriteBytes(folder + "/en_US.aff",
             "SET UTF-8\n"
             "SFX G Y 3\n"
             "SFX G e ing e\n"
             "SFX G 0 ing [^en]\n"
             "SFX G 0 ning n\n"
             "SFX D Y 2\n"
             "SFX D 0 d e\n"
             "SFX D 0 ed [^ey]\n"
             "SFX S Y 2\n"
             "SFX S y ies [^aeiou]y\n"
             "SFX S 0 s [^y]\n");
  WriteBytes(folder + "/en_US.dic", "5\nrun/GS\nwalk/GDS\nbake/GDS\nstudy/S\ngo\n");
  WriteBytes(folder + "/verb.exc", "went go\nran run\nbetter_off better_off\n");
  WriteBytes(folder + "/noun.exc", "mice mouse\n");
  WriteBytes(folder + "/adj.exc", "better good well\n");
}

}  // namespace quildo::test
