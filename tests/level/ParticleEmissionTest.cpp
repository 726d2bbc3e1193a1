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

}  // namespace
}  // namespace ws
