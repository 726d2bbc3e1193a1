/*
 * Replaces the program's global operator new and delete to count heap allocations per thread. Each
 * form of new goes through Record, which raises thread-local totals that are not reset, before
 * memory is asked for. An AllocationCounter notes the totals when it is made and reports how far
 * they have risen since.
 */
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ws::bench {
namespace {

// Constant-initialised, so counting needs no thread-local set-up inside operator new.
constinit thread_local uint64_t tAllocations = 0;
constinit thread_local uint64_t tLibraryAllocations = 0;
constinit thread_local const char* tLibrary = nullptr;
constinit thread_local bool tInside = false;  // the stack walk itself may allocate

// Frames this close to operator new decide: a library's inlined containers and the
// template code it shares with the program both sit within a few calls of it.
constexpr int kFramesLooked = 6;

// Entries 0 and 1 are this function and Record when neither is inlined, so the loop looks at
// entries 2 to 7. tLibrary must not be null here; Record checks it first.
bool CalledFromLibrary() {
  void* frames[kFramesLooked + 2];
  const int n = backtrace(frames, kFramesLooked + 2);
  for (int i = 2; i < n; ++i) {
    Dl_info info;
    if (dladdr(frames[i], &info) && info.dli_fname && std::strstr(info.dli_fname, tLibrary)) return true;
  }
  return false;
}

// A request that then fails is counted too. An allocation made during the stack walk still raises
// tAllocations but stops at the tInside test, which keeps the walk from starting itself again.
void Record() {
  ++tAllocations;
  if (!tLibrary || tInside) return;
  tInside = true;
  if (CalledFromLibrary()) ++tLibraryAllocations;
  tInside = false;
}

void* Allocate(std::size_t size) {
  Record();
  // malloc(0) may return null, which OrThrow would take for a failure, so an empty request asks
  // for one byte.
  return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Record();
  void* p = nullptr;
  // posix_memalign refuses alignments smaller than a pointer: with 8-byte pointers, 4 becomes 8
  // and 64 stays.
  const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
  return posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr;
}

void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

AllocationCounter::AllocationCounter(const char* library)
    : start_(tAllocations), libraryStart_(tLibraryAllocations), previousLibrary_(tLibrary) {
  // Null leaves an enclosing region's library in force. Only the pointer is kept, so the name must
  // outlive the region.
  if (library) tLibrary = library;
}

// Nested regions must end in reverse order on their own thread, or the wrong name is put back.
AllocationCounter::~AllocationCounter() { tLibrary = previousLibrary_; }

uint64_t AllocationCounter::ThreadAllocations() { return tAllocations; }

uint64_t AllocationCounter::LibraryAllocations() { return tLibraryAllocations; }

}  // namespace ws::bench

using ws::bench::Allocate;
using ws::bench::AllocateAligned;
using ws::bench::OrThrow;

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return OrThrow(AllocateAligned(size, align)); }
void* operator new[](std::size_t size, std::align_val_t align) { return OrThrow(AllocateAligned(size, align)); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}

// free accepts memory from both malloc and posix_memalign, so the sizes and alignments passed to
// these forms can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
