/*
 * Checks that a coroutine waiting on a predicate lets go of it exactly once, however the wait
 * ends. Small routines wait in three forms, and a table of cases stops or finishes them through
 * the scene; a finish counter and a shared_ptr's use count show the outcome. Compile-time checks
 * then fix which callables WaitUntil accepts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"

namespace ws {
namespace {

class Host : public Component {};

// Routines that wait on a predicate, stopped while waiting or run to the
// end. The captures are chosen so a predicate destroyed twice frees twice:
// three pointers do not fit std::function's inline buffer.
struct Flags {
  bool open = false;
  bool ready = false;
  int finished = 0;
};

// The spare pointers bring the capture up to three. Callers pass the same address for both, so the
// comparison holds and only open decides.
Routine WaitsInPlace(Flags* f, int* spare1, int* spare2) {
  co_await WaitUntil{[f, spare1, spare2] { return f->open && spare1 == spare2; }};
  ++f->finished;
}

// A predicate owning state is named before the wait.
Routine WaitsOnNamed(Flags* f, std::shared_ptr<std::string> note) {
  // The parameter and this lambda each own note, so its use count can return to 1 only once the
  // coroutine's frame is destroyed.
  auto open = [f, note] { return f->open && !note->empty(); };
  co_await WaitUntil{open};
  ++f->finished;
}

// Counts twice when it finishes: the inner routine adds one after open, then this one adds its own
// after ready.
Routine WaitsNested(Flags* f, int* spare) {
  co_await WaitsInPlace(f, spare, spare);
  // self is f again, there to fill the capture out to three pointers.
  co_await WaitUntil{[f, spare, self = f] { return self->ready && spare; }};
  ++f->finished;
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60.0);
      scene.Step(1.0f / 60.0f);
    }
  }
  // Must come before the scene, which is built on it and so has to be destroyed first.
  ManualClock clock;
  Scene scene{clock};
};

TEST_F(RoutineTest, WaitUntilSurvivesItsRoutineStoppedOrFinished) {
  enum class End { DestroyObject, StopAll, Deactivate, Finish };
  struct Case {
    const char* name;
    int form;  // 0 in place, 1 named, 2 nested
    End end;
  };
  const Case cases[] = {
      {"in place, object destroyed", 0, End::DestroyObject},
      {"in place, stopped", 0, End::StopAll},
      {"in place, deactivated", 0, End::Deactivate},
      {"in place, finished", 0, End::Finish},
      {"named, object destroyed", 1, End::DestroyObject},
      {"named, finished", 1, End::Finish},
      {"nested, object destroyed", 2, End::DestroyObject},
      {"nested, stopped", 2, End::StopAll},
      {"nested, finished", 2, End::Finish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flags f;
    int spare = 0;
    auto note = std::make_shared<std::string>("kept");
    auto& o = scene.CreateObject(c.name);
    auto& host = o.AddComponent<Host>();
    if (c.form == 0) host.StartCoroutine(WaitsInPlace(&f, &spare, &spare));
    if (c.form == 1) host.StartCoroutine(WaitsOnNamed(&f, note));
    if (c.form == 2) host.StartCoroutine(WaitsNested(&f, &spare));
    Frame(3);
    EXPECT_EQ(host.RunningCoroutineCount(), 1);
    EXPECT_EQ(f.finished, 0);
    switch (c.end) {
      case End::DestroyObject: scene.Destroy(o); break;
      case End::StopAll: host.StopAllCoroutines(); break;
      case End::Deactivate: o.SetActive(false); break;
      // Both flags are set together, and the two frames that follow leave room for the nested
      // form's second wait.
      case End::Finish: f.open = f.ready = true; break;
    }
    Frame(2);
    const int expected = c.end != End::Finish ? 0 : c.form == 2 ? 2 : 1;
    EXPECT_EQ(f.finished, expected);
    // Only the named form shares note; in the other forms the count is 1 throughout.
    EXPECT_EQ(note.use_count(), 1) << "the routine's copy of the predicate is gone, once";
    // The routine points at this iteration's locals, so its object must be gone before they are;
    // the extra frame carries out the deferred destruction.
    if (c.end != End::DestroyObject) scene.Destroy(o);
    Frame();
  }
}

TEST_F(RoutineTest, PredicateOwningStateMustBeNamedBeforeTheWait) {
  auto owning = [note = std::make_shared<int>(1)] { return *note > 0; };
  // Captures a raw pointer, so unlike owning it has nothing to release when destroyed.
  auto plain = [p = &owning] { return p != nullptr; };
  using Owning = decltype(owning);
  using Plain = decltype(plain);
  // Written in place, a lambda like `owning` would be destroyed twice.
  static_assert(!std::is_constructible_v<WaitUntil, Owning>);
  // Owning& stands for a named variable and plain Owning for a temporary, so the argument's type
  // is enough to tell the two uses apart.
  static_assert(std::is_constructible_v<WaitUntil, Owning&>);
  static_assert(std::is_constructible_v<WaitUntil, Plain>);
  static_assert(!std::is_constructible_v<WaitUntil, int>, "a predicate must be callable");
  EXPECT_TRUE(WaitUntil{owning}.predicate());
  EXPECT_TRUE(WaitUntil{plain}.predicate());
}

}  // namespace
}  // namespace ws
