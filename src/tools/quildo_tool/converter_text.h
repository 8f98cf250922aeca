#pragma once

#include <string>

namespace quildo::tool {

// Why no text can be converted between UTF-8 and CP932, from the errno of
// the iconv_open that failed: the C library opens the code page's module
// itself and tells neither the module's file nor the open's own errno.
std::string ConverterProblem(int error);

}  // namespace quildo::tool
