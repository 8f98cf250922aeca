#pragma once

// The shared secrets of AUTH: a file of "user secret" lines that only its
// owner may read, and the check of a client's digest against them.

#include <map>
#include <string>
#include <string_view>

#include "serve/session.h"

namespace quildo::serve {

using Secrets = std::map<std::string, std::string, std::less<>>;

// Reads path into secrets; an error text, empty when read. The text names
// the file and the line, never a secret.
std::string ReadSecrets(const std::string& path, Secrets& secrets);

// The hexadecimal MD5 of msgId followed by secret, as the client sends it.
std::string AuthDigest(std::string_view msgId, std::string_view secret);

// Checks AUTH's digest against secrets (unknown users never pass).
Authenticator SecretsAuthenticator(Secrets secrets);

}  // namespace quildo::serve
