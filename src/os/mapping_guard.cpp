#include "os/mapping_guard.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "os/sanitizer.h"

namespace quildo::os::mapping_guard {

namespace {

// Far more than the dictionaries a process opens at once; a mapping that
// finds no slot is simply not made.
constexpr int kSlots = 256;

// Read by the signal handler, so lock-free: a slot is claimed through
// Taken, then End and Start are set; Start goes first when it is freed.
struct Slot {
  std::atomic<bool> Taken{false};
  std::atomic<std::uintptr_t> Start{0};
  std::atomic<std::uintptr_t> End{0};
  std::atomic<bool> Cut{false};
  std::atomic<bool> ZeroFilled{false};
};

Slot slots[kSlots];

// The thread sanitizer's runtime runs a handler with every signal blocked,
// whatever SA_NODEFER says, so there the jump must put the mask back.
#if defined(QUILDO_THREAD_SANITIZER)
constexpr int kSaveSignalMask = 1;
#else
constexpr int kSaveSignalMask = 0;
#endif

struct sigaction previous {};
bool installed = false;
std::uintptr_t pageSize = 4096;  // known before the handler is installed

// Where a copy of this thread that faults goes on: set only while Copy
// runs. Initial-exec, so that the handler's read of it never has to make
// the thread's storage (which allocates) on a thread that never copied.
__attribute__((tls_model("initial-exec"))) thread_local std::atomic<sigjmp_buf*> copyResume{nullptr};

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<sigjmp_buf*>::is_always_lock_free);

// Hands a bus error that is not ours to whoever had it before.
void PassOn(int signal, siginfo_t* info, void* context) {
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    previous.sa_handler(signal);
    return;
  }
  // The default action ends the program: the faulting read, made again on
  // return, faults again under it. A signal that was sent, not caused by a
  // read, would not repeat, so it is raised again.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(SIGBUS, &fallback, nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(SIGBUS);
}

// Puts zeros in place of the mapping's pages from the one at address to
// its end, so that the read made again on return finds bytes there. mmap
// is a plain system call on Linux, safe in a handler as the others here.
bool ZeroFrom(std::uintptr_t address, std::uintptr_t end) {
  const std::uintptr_t page = address & ~(pageSize - 1);
  void* at = reinterpret_cast<void*>(page);
  return ::mmap(at, end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == at;
}

// Only async-signal-safe calls here: atomic loads and stores, the zeros
// of ZeroFrom and a jump back into the copy that faulted, or PassOn.
void OnBusError(int signal, siginfo_t* info, void* context) {
  sigjmp_buf* resume = copyResume.load(std::memory_order_relaxed);
  if (info != nullptr && info->si_code > 0) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
      const std::uintptr_t start = slot.Start.load(std::memory_order_acquire);
      const std::uintptr_t end = slot.End.load(std::memory_order_acquire);
      if (start == 0 || address < start || address >= end) continue;
      if (slot.ZeroFilled.load(std::memory_order_acquire)) {
        if (!ZeroFrom(address, end)) break;
        slot.Cut.store(true, std::memory_order_release);
        return;
      }
      if (resume == nullptr) break;
      slot.Cut.store(true, std::memory_order_release);
      siglongjmp(*resume, 1);
    }
  }
  PassOn(signal, info, context);
}

bool Install() {
  static std::mutex installing;
  const std::lock_guard<std::mutex> hold(installing);
  if (installed) return true;
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page > 0) pageSize = static_cast<std::uintptr_t>(page);
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  // SA_NODEFER: the jump out of the handler keeps the signal mask as it
  // is (sigsetjmp saves none, which spares a system call per copy), so the
  // signal must not have been blocked on the way in.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  // The handler before is known before ours can run and pass a fault on.
  installed = ::sigaction(SIGBUS, nullptr, &previous) == 0 && ::sigaction(SIGBUS, &action, nullptr) == 0;
  return installed;
}

}  // namespace

namespace {

int Claim(const void* start, std::size_t length, bool zeroFilled) {
  if (!Install()) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool free = false;
    if (!slots[i].Taken.compare_exchange_strong(free, true, std::memory_order_acq_rel)) continue;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    slots[i].Cut.store(false, std::memory_order_relaxed);
    slots[i].ZeroFilled.store(zeroFilled, std::memory_order_relaxed);
    slots[i].End.store(begin + length, std::memory_order_release);
    slots[i].Start.store(begin, std::memory_order_release);
    return i;
  }
  return -1;
}

}  // namespace

int Register(const void* start, std::size_t length) { return Claim(start, length, false); }

int RegisterZeroFilled(const void* start, std::size_t length) { return Claim(start, length, true); }

void Unregister(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots[slot].Start.store(0, std::memory_order_release);
  slots[slot].End.store(0, std::memory_order_release);
  slots[slot].Cut.store(false, std::memory_order_relaxed);
  slots[slot].Taken.store(false, std::memory_order_release);
}

bool Cut(int slot) { return slot >= 0 && slot < kSlots && slots[slot].Cut.load(std::memory_order_acquire); }

bool Copy(void* to, const void* from, std::size_t count) {
  sigjmp_buf resume;
  if (sigsetjmp(resume, kSaveSignalMask) != 0) {
    copyResume.store(nullptr, std::memory_order_relaxed);
    return false;
  }
  copyResume.store(&resume, std::memory_order_relaxed);
  // The handler runs on this thread: only the compiler must keep the copy
  // between the two stores.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, count);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  copyResume.store(nullptr, std::memory_order_relaxed);
  return true;
}

}  // namespace quildo::os::mapping_guard
