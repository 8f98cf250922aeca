// quildo-rc SCRIPT HEADER SOURCE: turns the resource script into the C++
// header and source of the program's texts and templates, in CP932.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cpp_writer.h"
#include "script.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  // Binary keeps the line ends as the writer made them on every platform.
  std::ofstream out(path, std::ios::binary);
  out << text;
  // The flush pushes out buffered bytes, so that a failed write shows in the result and not only
  // when the stream closes.
  return static_cast<bool>(out.flush());
}

// The source includes the header by bare name: gen/res.h becomes res.h.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: quildo-rc SCRIPT HEADER SOURCE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  // Tests the file's stream, not the string stream, which also fails when an empty file gives it
  // no characters.
  if (!in) {
    std::fprintf(stderr, "quildo-rc: cannot read %s\n", argv[1]);
    return 1;
  }
  quildo::rc::Script script;
  std::string problem;
  if (!quildo::rc::ReadScript(source.str(), script, problem)) {
    // The problem starts with its line number, so this prints SCRIPT:LINE: what.
    std::fprintf(stderr, "%s:%s\n", argv[1], problem.c_str());
    return 1;
  }
  if (!WriteFile(argv[2], quildo::rc::HeaderFor(script)) ||
      !WriteFile(argv[3], quildo::rc::SourceFor(script, BaseName(argv[2])))) {
    std::fprintf(stderr, "quildo-rc: cannot write the output\n");
    return 1;
  }
  return 0;
}
