#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "level/ChipParticles.h"
#include "level/DustParticles.h"
#include "level/ParticleSystem.h"

namespace ws {
namespace {

// Each particle counts its frames and is spent after `life` of them.
struct Counted {
  int frames = 0;
  int serial = 0;
};
class CountedSystem : public ParticleSystem<Counted> {
 public:
  int life = 3;
  int born = 0;

 protected:
  void Advance(std::span<Counted> particles, float) override {
    for (Counted& p : particles) ++p.frames;
  }
  bool Spent(const Counted& p) const override { return p.frames >= life; }
  void Emit(int count, std::vector<Counted>& into) override {
    for (; count > 0; --count) into.push_back({.frames = 0, .serial = born++});
  }
};

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::deltaTime = 1.0f / 60; }
  void TearDown() override { Time::deltaTime = 0; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) system.Update();
  }
  CountedSystem system;
};

// The pool ages and lets the spent go, oldest first, is filled at the rate and
// never above its room, and stops filling (owing nothing) while stopped.
TEST_F(ParticleSystemTest, AgesEmitsWithinTheRoomAndStops) {
  system.emissionRate = 120;  // two a frame
  system.maxParticles = 5;
  system.Play();
  Frames(1);
  EXPECT_EQ(system.particleCount(), 2);
  Frames(1);
  EXPECT_EQ(system.particleCount(), 4);
  Frames(1);
  ASSERT_EQ(system.particleCount(), 5) << "never above the room";
  Frames(1);  // the first two are spent after three frames, two more come
  ASSERT_EQ(system.particleCount(), 5);
  EXPECT_EQ(system.particles().front().serial, 2);
  EXPECT_EQ(system.born, 7);

  system.Stop();
  Frames(3);
  EXPECT_EQ(system.particleCount(), 0) << "stopped, the last ones live out their life";
  EXPECT_EQ(system.born, 7);
  system.emissionRate = 30;  // one every other frame
  system.Play();
  Frames(1);
  EXPECT_EQ(system.born, 7) << "a stopped emitter owed nothing";
  Frames(1);
  EXPECT_EQ(system.born, 8);

  system.Clear();
  EXPECT_FALSE(system.isPlaying());
  EXPECT_EQ(system.particleCount(), 0);
}

// Chips and dust are born at their object, at their own rate, and leave at the end of their life.
TEST(ToolParticlesTest, ChipsAndDustLiveTheirLifetimeFromTheirObject) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& object = scene.CreateObject("Tool");
  object.transform().SetPosition({1, 2, 3});
  auto& chips = object.AddComponent<ChipParticles>();
  auto& dust = object.AddComponent<DustParticles>();
  dust.halfWidth = 0;
  Time::deltaTime = 0.1f;
  chips.Play();
  dust.Play();
  chips.Update();
  dust.Update();
  EXPECT_EQ(chips.particleCount(), 12);
  EXPECT_EQ(dust.particleCount(), 7);
  for (const ChipParticle& p : chips.particles()) EXPECT_EQ(p.position, Vector3(1, 2, 3));
  for (const DustParticle& p : dust.particles()) EXPECT_NEAR(p.position.x, 1, 1e-6f);
  chips.Stop();
  dust.Stop();
  for (int i = 0; i < 13; ++i) {
    chips.Update();
    dust.Update();
  }
  EXPECT_EQ(chips.particleCount(), 0) << "1.2 s";
  EXPECT_EQ(dust.particleCount(), 0) << "0.9 s at most";
  Time::deltaTime = 0;
}

// A timed Play emits its count over `duration` and stops by itself while the
// particles live on; the next Play runs the whole count again.
TEST_F(ParticleSystemTest, ATimedPlayStopsItselfAfterItsCount) {
  system.emissionRate = 30;
  system.duration = 0.5f;
  system.life = 1000;
  system.Play();
  Frames(29);
  EXPECT_TRUE(system.isPlaying());
  Frames(1);
  EXPECT_FALSE(system.isPlaying()) << "half a second at 1/60 s a frame";
  EXPECT_EQ(system.born, 15);
  Frames(60);
  EXPECT_EQ(system.born, 15) << "nothing after the end";
  EXPECT_EQ(system.particleCount(), 15);
  system.Play();
  Frames(30);
  EXPECT_EQ(system.born, 30);
}

}  // namespace
}  // namespace ws
