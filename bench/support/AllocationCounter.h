#pragma once
// Heap allocations of the calling thread, for benchmarks that must not
// allocate once warm: every benchmark program replaces the global operator
// new (AllocationCounter.cpp) and counts each call on the thread that makes it.
// A region may also name a library: allocations whose call stack runs through
// it (ClipperLib's own buffers, say) are counted apart from the game's.
#include <cstdint>

namespace ws::bench {

class AllocationCounter {
 public:
  // Starts a region at the calling thread's present count. With `library` (a
  // part of its file name, "libpolyclipping"), every allocation while the region
  // lives also has its stack looked at: slow, for counting passes only.
  explicit AllocationCounter(const char* library = nullptr);
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations this thread made since the region began.
  uint64_t Count() const { return ThreadAllocations() - start_; }
  // Of those, the ones made inside the region's library (0 without one).
  uint64_t CountInLibrary() const { return LibraryAllocations() - libraryStart_; }
  // The rest: the game's own.
  uint64_t CountOutsideLibrary() const { return Count() - CountInLibrary(); }

  // Allocations this thread made since it started.
  static uint64_t ThreadAllocations();

 private:
  static uint64_t LibraryAllocations();
  uint64_t start_;
  uint64_t libraryStart_;
  const char* previousLibrary_;
};

}  // namespace ws::bench
