#include <gtest/gtest.h>

#include "level/ParticleEmission.h"

namespace ws {
namespace {

// A rate becomes whole particles a frame: fractions carry over, at most one
// particle's worth waits, and a full pool takes none.
TEST(ParticleEmissionTest, WholeParticlesAFrameWithoutBursts) {
  ParticleEmission e;
  int total = 0;
  for (int i = 0; i < 60; ++i) total += e.Take(90, 1.0f / 60.0f, 100);
  EXPECT_EQ(total, 90) << "a second at 90 a second";
  EXPECT_EQ(e.Take(90, 1.0f, 0), 0) << "a full pool";
  EXPECT_EQ(e.Take(0, 0, 100), 1) << "what waited is one particle, not 90";
  EXPECT_EQ(e.Take(90, 1.0f, 5), 5) << "no more than the room";
  e.Reset();
  EXPECT_EQ(e.Take(1, 0.5f, 100), 0);
  EXPECT_EQ(e.Take(1, 0.5f, 100), 1);
}

// An emission of a set length gives floor(rate x duration) whatever the
// frames, none after its end, and a Reset starts a new run.
TEST(ParticleEmissionTest, TimedEmissionGivesItsWholeCountWhateverTheFrames) {
  struct Case {
    float rate, duration, dt;
    int total;
  };
  for (const Case c : {Case{30, 0.5f, 1 / 60.0f, 15}, Case{20, 0.5f, 1 / 60.0f, 10}, Case{30, 0.5f, 1 / 30.0f, 15},
                       Case{30, 0.5f, 0.037f, 15}, Case{30, 0.5f, 2.0f, 15}, Case{7, 0.3f, 1 / 60.0f, 2}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " x " << c.duration << " in frames of " << c.dt);
    ParticleEmission e;
    int total = 0;
    for (int i = 0; i < 200; ++i) total += e.TakeFor(c.rate, c.dt, c.duration, 100);
    EXPECT_EQ(total, c.total);
    EXPECT_GE(e.elapsed(), c.duration);
    e.Reset();
    EXPECT_EQ(e.TakeFor(c.rate, c.duration, c.duration, 100), c.total) << "a new run after Reset";
  }
  ParticleEmission full;
  EXPECT_EQ(full.TakeFor(30, 0.25f, 0.5f, 3), 3) << "no more than the room";
  EXPECT_EQ(full.TakeFor(30, 0.25f, 0.5f, 100), 8) << "the four without room are dropped, not owed";
}

}  // namespace
}  // namespace ws
