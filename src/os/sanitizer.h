#pragma once

// QUILDO_THREAD_SANITIZER is defined in builds with the thread sanitizer,
// however the compiler says so.
#if defined(__SANITIZE_THREAD__)
#define QUILDO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUILDO_THREAD_SANITIZER 1
#endif
#endif
