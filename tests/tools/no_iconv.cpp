// Put in front of the C library in a program under test, it makes the
// program start as on a system whose CP932 converter module cannot be
// opened: iconv_open fails as the C library's own does then.

#include <iconv.h>

#include <cerrno>

extern "C" iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}
