#pragma once

// lookup, search and show with --json: one UTF-8 JSON document on standard
// output. A text member holds the dictionary's CP932 bytes as UTF-8; where
// some bytes are no CP932 character, each of them reads \xNN in it, as on
// the terminal, and a member of the same name with "_bytes" behind it holds
// all of the text's bytes in hexadecimal, so that nothing is lost. A file
// name is kept the same way, its bytes read as UTF-8.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quildo::tool {

using JsonDocument = nlohmann::ordered_json;

// The name of the member that holds the exact bytes of member key.
std::string BytesMemberName(std::string_view key);

void PutCp932Text(JsonDocument& object, std::string_view key, std::string_view cp932);
void PutFileName(JsonDocument& object, std::string_view key, std::string_view name);

// The document and a line end on standard output.
void PrintJson(const JsonDocument& document);

// An array on standard output, each element as it comes, laid out as
// PrintJson lays out the whole array.
class JsonArrayPrinter {
 public:
  JsonArrayPrinter() = default;
  JsonArrayPrinter(const JsonArrayPrinter&) = delete;
  JsonArrayPrinter& operator=(const JsonArrayPrinter&) = delete;

  void Add(const JsonDocument& element);
  // Closes the array; after the last element.
  void Finish();
  bool empty() const { return empty_; }

 private:
  bool empty_ = true;
};

}  // namespace quildo::tool
