/*
 * Checks that callbacks and events cope with being empty or changed while raised, and that seeded
 * random ranges repeat.
 */
#include <gtest/gtest.h>

#include "engine/Event.h"
#include "engine/Random.h"

namespace ws {
namespace {

TEST(EventTest, UnsetCallbackDoesNothing) {
  Callback<int> cb;
  cb.Invoke(3);  // no crash
  int got = 0;
  cb = [&got](int v) { got = v; };
  cb(7);
  EXPECT_EQ(got, 7);
}

TEST(EventTest, ListenerRemovedWhileRaisingStillSafe) {
  Event<> e;
  int a = 0, b = 0;
  Event<>::Id idB = 0;
  // Removes the second listener before its turn, so b stays 0 even in the first raise. idB is
  // captured by reference because it gets its value only after this lambda is added.
  e.Add([&] {
    ++a;
    e.Remove(idB);
  });
  idB = e.Add([&] { ++b; });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
}

TEST(RandomTest, RangeIsHalfOpenAndSeeded) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    first.push_back(v);
  }
  Random::InitState(42);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::Range(0, 3), first[static_cast<size_t>(i)]);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(-2, -1), -2);
}

}  // namespace
}  // namespace ws
