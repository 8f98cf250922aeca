#include "tools/quildo_tool/converter_text.h"

#include <cstring>

namespace quildo::tool {

std::string ConverterProblem(int error) {
  return std::string(
             "the system's converter between UTF-8 and CP932 (the C library's gconv module CP932) cannot "
             "be opened: iconv_open: ") +
         std::strerror(error);
}

}  // namespace quildo::tool
