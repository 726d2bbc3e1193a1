/*
 * Drives tweens and sequences with hand-fed time steps and checks the values, callbacks and
 * lifetimes that come out. A tween belongs to a manager, reads and writes its value through a
 * getter and a setter, and advances as that manager's Update runs; the Tween object is a handle
 * that may outlive what it names. Large steps such as 0.25 or 0.5 s keep the expected values easy
 * to work out, while 1/60 s frames bring in rounding. The getters and setters refer to test
 * variables, so no Update may run on a live tween once those are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Tween.h"

namespace ws {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a fresh manager and x and y at 0, so no tween carries over from one test to the
// next.
class TweenTest : public ::testing::Test {
 protected:
  TweenManager m;
  float x = 0, y = 0;

  // Linear is set here because the default ease is out-quad; expected values then follow straight
  // from the elapsed share of the duration.
  Tween ToX(float end, float duration) {
    return m.To<float>([this] { return x; }, [this](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
  }
  Tween ToY(float end, float duration) {
    return m.To<float>([this] { return y; }, [this](float v) { y = v; }, end, duration).SetEase(Ease::Linear);
  }
  // Both clocks get the same step; a test that needs them to differ calls Update itself.
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) m.Update(dt, dt);
  }
};

struct EaseCase {
  Ease ease;
  float at;
  float expected;
};

TEST(EaseTest, EndpointsAndShape) {
  const Ease all[] = {Ease::Linear,  Ease::InSine,     Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
                      Ease::OutQuad, Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
                      Ease::InQuart, Ease::OutQuart,   Ease::InOutQuart, Ease::InBack,   Ease::OutBack,
                      Ease::InOutBack};
  for (Ease e : all) {
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(EaseValue(e, -3), 0) << "clamped below";
    EXPECT_FLOAT_EQ(EaseValue(e, 7), 1) << "clamped above";
  }
  // InOutQuad is 2 * t * t up to the middle, so 0.25 gives 0.125, and is mirrored after it, so
  // 0.75 gives 0.875. InQuart at 0.5 is 0.5 to the fourth power, 0.0625. OutBack is already past
  // the end at half time.
  const EaseCase cases[] = {
      {Ease::Linear, 0.5f, 0.5f},      {Ease::InOutQuad, 0.5f, 0.5f},  {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuart, 0.5f, 0.0625f},  {Ease::OutQuad, 0.5f, 0.75f},   {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.at), c.expected, 1e-5f) << static_cast<int>(c.ease);
  // Out-back overshoots the end before settling on it.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
}

TEST_F(TweenTest, MovesOverItsDurationAndCompletesOnTheLastFrame) {
  int completes = 0, updates = 0;
  Tween t = ToX(1, 0.5f).OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
  EXPECT_EQ(x, 0) << "nothing moves before the first update";
  Frames(15);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  // 30 frames of 1/60 s add up to slightly less than 0.5 s; still the end.
  Frames(15);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 30);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(m.IsAlive(t.id()));
  Frames(5);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  m.To<float>([this] { return x; }, [this](float v) { x = v; }, 1, 1);
  Frames(1, 0.5f);
  EXPECT_NEAR(x, 0.75f, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItEnds) {
  ToX(10, 1).SetDelay(0.5f);
  Frames(1, 0.4f);
  EXPECT_EQ(x, 0) << "still in the delay";
  x = 4;  // changed during the delay: the tween starts from here
  Frames(1, 0.6f);  // 0.5 s into the motion
  // 1.0 s have passed, less 0.5 s of delay: 4 + (10 - 4) * 0.5 = 7. The part of the step that lies
  // beyond the delay counts as motion.
  EXPECT_NEAR(x, 7, 1e-4f);
  Frames(1, 0.5f);
  EXPECT_EQ(x, 10);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  x = 2;
  ToX(3, 1).SetRelative();
  Frames(1, 0.5f);
  EXPECT_NEAR(x, 3.5f, 1e-5f);
  Frames(1, 0.5f);
  EXPECT_EQ(x, 5);
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
  int steps = 0;
  ToX(1, 1).SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++steps; });
  ToY(1, 1).SetLoops(2, LoopType::Yoyo);
  Frames(1, 1.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5f) << "second cycle from the start again";
  EXPECT_NEAR(y, 0.5f, 1e-5f) << "second cycle on the way back";
  Frames(1, 0.25f);
  EXPECT_NEAR(x, 0.75f, 1e-5f);
  EXPECT_NEAR(y, 0.25f, 1e-5f);
  Frames(1, 0.25f);
  // At exactly 2 s the last cycle rests on its end value instead of wrapping to the start of a
  // third.
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0) << "a yoyo with an even count ends where it began";
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(m.AliveCount(), 0);
}

TEST_F(TweenTest, EndlessYoyoNeverCompletes) {
  bool completed = false;
  Tween t = ToX(1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  for (int i = 0; i < 41; ++i) Frames(1, 0.25f);  // 10.25 s: cycle 10 runs forwards
  EXPECT_NEAR(x, 0.25f, 1e-4f);
  Frames(4, 0.25f);  // 11.25 s: backwards
  // Cycles count from 0 and odd ones run backwards, so 0.25 s into cycle 11 gives 1 - 0.25.
  EXPECT_NEAR(x, 0.75f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(completed);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, EaseByCurve) {
  // A curve that lingers: 0.25 of the way at half time, all the way at the end.
  AnimationCurve curve{{0, 0, 0, 0}, {0.5f, 0.25f, 1, 1}, {1, 1, 2, 0}};
  ToX(8, 2).SetEase(curve);
  Frames(1, 1);
  // The curve takes the place of the ease: 0.25 of the way to 8 is 2.
  EXPECT_NEAR(x, 2, 1e-5f);
  Frames(1, 1);
  EXPECT_EQ(x, 8);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheScaledClock) {
  Tween scaled = ToX(1, 1);
  Tween unscaled = ToY(1, 1).SetUpdate(true);
  m.Update(0, 0.5f);  // paused game: scaled time stands still
  EXPECT_EQ(x, 0);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
  EXPECT_TRUE(scaled.IsActive() && unscaled.IsActive());
}

TEST_F(TweenTest, VectorAndColourValues) {
  Vector3 p(0);
  Color c(0, 0, 0, 1);
  // The setters hold references to locals, and both tweens are still alive when the test ends, so
  // m must not be updated after that.
  m.To<Vector3>([&] { return p; }, [&](Vector3 v) { p = v; }, Vector3(2, 4, 6), 1).SetEase(Ease::Linear);
  m.To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color(1, 1, 1, 0), 1).SetEase(Ease::Linear);
  Frames(1, 0.5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillCompleteAndKillTarget) {
  int done = 0, killed = 0;
  // The target is a tag to find tweens by and need not be the value being moved: a2 moves z but is
  // killed along with the tweens of x.
  Tween a = ToX(1, 1).SetTarget(&x).OnComplete([&] { ++done; }).OnKill([&] { ++killed; });
  float z = 0;
  Tween a2 = m.To<float>([&] { return z; }, [&](float v) { z = v; }, 1, 1).SetTarget(&x);
  Tween b = ToY(1, 1).SetTarget(&y);
  Frames(1, 0.25f);
  EXPECT_EQ(m.KillTarget(&x), 2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(a2.IsActive());
  EXPECT_EQ(done, 0) << "a plain kill does not complete";
  EXPECT_EQ(killed, 1);
  Frames(1, 0.25f);
  EXPECT_NEAR(x, 0.25f, 1e-5f) << "killed tweens stay where they were";
  EXPECT_NEAR(y, 0.5f, 1e-5f);

  b.Kill(true);
  EXPECT_EQ(y, 1) << "Kill(true) jumps to the end";
  int completes = 0;
  Tween c = ToX(5, 1).OnComplete([&] { ++completes; });
  c.Complete();
  c.Complete();
  EXPECT_EQ(x, 5);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTest, HandlesOfDeadTweensAreSafe) {
  Tween none;
  // A handle that never named a tween still accepts the whole chain and does nothing.
  none.SetEase(Ease::InQuad).SetDelay(1).Kill();
  EXPECT_FALSE(none.IsActive());
  Tween t = ToX(1, 0.1f);
  Frames(10);
  ASSERT_FALSE(t.IsActive());
  t.SetLoops(3).OnComplete([] { FAIL() << "never called on a dead tween"; }).Complete();
  t.Kill(true);
  EXPECT_EQ(t.Duration(), 0);
  EXPECT_FALSE(static_cast<bool>(t));
}

TEST_F(TweenTest, PauseHoldsTheValue) {
  Tween t = ToX(1, 1);
  Frames(1, 0.25f);
  t.Pause();
  Frames(1, 0.5f);
  EXPECT_NEAR(x, 0.25f, 1e-5f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Frames(1, 0.25f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
}

TEST_F(TweenTest, SequenceTiming) {
  float z = 0;
  std::vector<std::string> log;
  Sequence s = m.CreateSequence();
  // On the timeline x runs from 0 to 1 s, y from 1 to 2, z from 1 to 1.5 and the interval from 2
  // to 2.5. AppendCallback sits at the end, 2.5, without lengthening the sequence; InsertCallback
  // takes a time counted from the start.
  s.Append(ToX(1, 1))
      .Append(ToY(1, 1))
      .Join(m.To<float>([&] { return z; }, [&](float v) { z = v; }, 2, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("end"); })
      .InsertCallback(0.5f, [&] { log.push_back("half"); })
      .OnComplete([&] { log.push_back("complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Frames(1, 0.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  EXPECT_EQ(y, 0) << "the second tween has not begun";
  EXPECT_EQ(log, std::vector<std::string>{"half"});
  Frames(1, 0.75f);  // 1.25 s
  EXPECT_EQ(x, 1);
  EXPECT_NEAR(y, 0.25f, 1e-5f);
  EXPECT_NEAR(z, 1, 1e-5f) << "joined: starts with the second tween";
  Frames(1, 0.75f);  // 2.0 s
  EXPECT_EQ(y, 1);
  EXPECT_EQ(z, 2);
  EXPECT_EQ(log.size(), 1u) << "the interval is still running";
  Frames(1, 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"half", "end", "complete"}));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(m.AliveCount(), 0) << "nested tweens die with the sequence";
}

TEST_F(TweenTest, AppendedTweenStartsFromTheValueLeftByTheOneBefore) {
  Sequence s = m.CreateSequence();
  s.Append(ToX(1, 1)).Append(ToX(3, 1));
  Frames(1, 1.5f);
  // The second tween reads its start when its turn comes: 1 + (3 - 1) * 0.5 = 2. Had it been read
  // at creation, it would be 0 and the result 1.5.
  EXPECT_NEAR(x, 2, 1e-5f);
}

TEST_F(TweenTest, SequenceLoopsRestartTheirContent) {
  int calls = 0;
  Sequence s = m.CreateSequence();
  s.Append(ToX(1, 1)).AppendCallback([&] { ++calls; }).SetLoops(3, LoopType::Restart);
  // Cycle one ends at 1 s and runs the callback; the other 0.25 s already belong to cycle two. One
  // large step must not lose either part.
  Frames(1, 1.25f);
  EXPECT_NEAR(x, 0.25f, 1e-5f);
  EXPECT_EQ(calls, 1);
  Frames(1, 1.0f);
  EXPECT_NEAR(x, 0.25f, 1e-5f);
  EXPECT_EQ(calls, 2);
  Frames(1, 1.0f);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackThroughItsContent) {
  Sequence s = m.CreateSequence();
  s.Append(ToX(1, 1)).Append(ToY(1, 1)).SetLoops(2, LoopType::Yoyo);
  // The content is 2 s long, so 2.5 s folds back to 1.5 s of it: x is finished and y is half done.
  Frames(1, 2.5f);  // half-way back through the second tween
  EXPECT_EQ(x, 1);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
  Frames(1, 1.0f);  // 3.5 s: half-way back through the first
  EXPECT_EQ(y, 0);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  Frames(1, 1.0f);
  EXPECT_EQ(x, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensMidUpdate) {
  float w = 0;
  Tween later, spawned;
  // The first tween kills the one after it in the same pass, and on
  // completing starts a third and kills itself (again).
  Tween first = ToX(1, 0.5f);
  // Made after first, so it is updated after first, whose callback can then stop it within the
  // same pass.
  later = ToY(1, 1);
  first.OnUpdate([&] { later.Kill(); });
  first.OnComplete([&] {
    spawned = m.To<float>([&] { return w; }, [&](float v) { w = v; }, 1, 1).SetEase(Ease::Linear);
    first.Kill();
  });
  Frames(1, 0.25f);
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(y, 0) << "killed before its turn in the pass";
  Frames(1, 0.25f);
  EXPECT_EQ(x, 1);
  ASSERT_TRUE(spawned.IsActive());
  EXPECT_EQ(w, 0) << "a tween made during the update starts in the next one";
  Frames(1, 0.5f);
  EXPECT_NEAR(w, 0.5f, 1e-5f);

  // KillAll from inside a callback.
  int killedAll = 0;
  // The callback kills the very tween it is running for, so the manager must cope with all its
  // tweens ending in mid-pass.
  Tween k = ToX(0, 1).OnUpdate([&] {
    ++killedAll;
    m.KillAll();
  });
  Frames(3, 0.1f);
  EXPECT_EQ(killedAll, 1);
  EXPECT_FALSE(k.IsActive());
  EXPECT_FALSE(spawned.IsActive());
  EXPECT_EQ(m.AliveCount(), 0);
}

TEST_F(TweenTest, KillTargetFromACallbackOfThatTarget) {
  int calls = 0;
  ToX(1, 1).SetTarget(&x).OnUpdate([&] {
    ++calls;
    m.KillTarget(&x);
  });
  // Shares the target, so the call above must end both this tween and the one whose callback is
  // running.
  ToX(2, 1).SetTarget(&x);
  Frames(2, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(m.AliveCount(), 0);
}

TEST_F(TweenTest, DelayedCallRunsOnce) {
  int calls = 0;
  Tween t = m.DelayedCall(0.3f, [&] { ++calls; });
  Frames(17);  // 0.283 s
  EXPECT_EQ(calls, 0);
  Frames(1);  // 0.3 s, within rounding
  EXPECT_EQ(calls, 1);
  Frames(10);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST(SharedTweenManagerTest, PointerTweenTargetsItsValue) {
  TweenManager& shared = TweenManager::Instance();
  float v = 0;
  Tween t = Tween::To(&v, 4.0f, 1).SetEase(Ease::Linear);
  shared.Update(0.5f, 0.5f);
  EXPECT_NEAR(v, 2, 1e-5f);
  // The pointer doubles as the target, which is how this finds the tween. The shared manager
  // outlives v, so a tween left alive would write through a dangling pointer in a later update.
  EXPECT_EQ(shared.KillTarget(&v), 1);
  EXPECT_FALSE(shared.IsAlive(t.id()));
  shared.Update(0.5f, 0.5f);
  EXPECT_NEAR(v, 2, 1e-5f);
}

}  // namespace
}  // namespace ws
