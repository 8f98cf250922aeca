#pragma once

// Clang's thread-safety annotations, checked by -Wthread-safety in the clang
// build; other compilers see nothing.

#if defined(__clang__)
#define QUILDO_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define QUILDO_THREAD_ANNOTATION(x)
#endif

#define QUILDO_GUARDED_BY(x) QUILDO_THREAD_ANNOTATION(guarded_by(x))
#define QUILDO_CAPABILITY(name) QUILDO_THREAD_ANNOTATION(capability(name))
#define QUILDO_SCOPED_CAPABILITY QUILDO_THREAD_ANNOTATION(scoped_lockable)
#define QUILDO_REQUIRES(...) QUILDO_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define QUILDO_ACQUIRE(...) QUILDO_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define QUILDO_RELEASE(...) QUILDO_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define QUILDO_TRY_ACQUIRE(...) QUILDO_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define QUILDO_ASSERT_CAPABILITY(x) QUILDO_THREAD_ANNOTATION(assert_capability(x))
#define QUILDO_RETURN_CAPABILITY(x) QUILDO_THREAD_ANNOTATION(lock_returned(x))
#define QUILDO_NO_THREAD_SAFETY_ANALYSIS QUILDO_THREAD_ANNOTATION(no_thread_safety_analysis)
