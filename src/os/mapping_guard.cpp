#include "os/mapping_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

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
};

Slot slots[kSlots];
std::uintptr_t pageSize = 4096;
struct sigaction previous {};
bool installed = false;

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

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

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto address = info != nullptr ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
  if (info != nullptr && info->si_code > 0) {
    for (Slot& slot : slots) {
      const std::uintptr_t start = slot.Start.load(std::memory_order_acquire);
      if (start == 0 || address < start || address >= slot.End.load(std::memory_order_acquire)) continue;
      // Zeros over the page whose file bytes went; the read is made again
      // on return and finds them.
      void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
      if (::mmap(page, pageSize, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED) break;
      slot.Cut.store(true, std::memory_order_release);
      return;
    }
  }
  PassOn(signal, info, context);
}

bool Install() {
  static std::mutex installing;
  const std::lock_guard<std::mutex> hold(installing);
  if (installed) return true;
  const long size = ::sysconf(_SC_PAGESIZE);
  if (size > 0) pageSize = static_cast<std::uintptr_t>(size);
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // The handler before is known before ours can run and pass a fault on.
  installed = ::sigaction(SIGBUS, nullptr, &previous) == 0 && ::sigaction(SIGBUS, &action, nullptr) == 0;
  return installed;
}

}  // namespace

int Register(const void* start, std::size_t length) {
  if (!Install()) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool free = false;
    if (!slots[i].Taken.compare_exchange_strong(free, true, std::memory_order_acq_rel)) continue;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    slots[i].Cut.store(false, std::memory_order_relaxed);
    slots[i].End.store(begin + length, std::memory_order_release);
    slots[i].Start.store(begin, std::memory_order_release);
    return i;
  }
  return -1;
}

void Unregister(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots[slot].Start.store(0, std::memory_order_release);
  slots[slot].End.store(0, std::memory_order_release);
  slots[slot].Cut.store(false, std::memory_order_relaxed);
  slots[slot].Taken.store(false, std::memory_order_release);
}

bool Cut(int slot) { return slot >= 0 && slot < kSlots && slots[slot].Cut.load(std::memory_order_acquire); }

}  // namespace quildo::os::mapping_guard
