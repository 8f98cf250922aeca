#pragma once

#include <string>
#include <string_view>

namespace quildo::sources {

// The text of HTML, XDXF or Pango markup: tags removed (those that break a
// line, as <br> and </p>, become line ends), the usual entities and
// character references read, the contents of <script> and <style> dropped.
std::string TextOfMarkup(std::string_view markup);

}  // namespace quildo::sources
