#pragma once
// Heap allocations of the calling thread, for benchmarks that must not
// allocate once warm: every benchmark program replaces the global operator
// new (AllocationCounter.cpp) and counts each call on the thread that makes it.
#include <cstdint>

namespace ws::bench {

class AllocationCounter {
 public:
  // Starts a region at the calling thread's present count.
  AllocationCounter() : start_(ThreadAllocations()) {}

  // Allocations this thread made since the region began.
  uint64_t Count() const { return ThreadAllocations() - start_; }

  // Allocations this thread made since it started.
  static uint64_t ThreadAllocations();

 private:
  uint64_t start_;
};

}  // namespace ws::bench
