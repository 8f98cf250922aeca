#pragma once

#include <string>

namespace quildo::os {

// The value of an environment variable; empty when it is not set.
std::string EnvironmentValue(const char* name);

// The user's home folder: $HOME, else the account's entry in the user
// database; empty when neither tells it.
std::string HomeFolder();

}  // namespace quildo::os
