#include "economy/CollectParticles.h"

#include <gtest/gtest.h>

#include "../ui/UiFixture.h"
#include "engine/Random.h"
#include "engine/ui/Image.h"

namespace ws {
namespace {

// Coins born in the middle of a phone canvas fly into a counter's icon near
// its top: the whole count leaves the emitter, each lands on the icon before
// it goes, the last lifeTime after the emission ends, and the images follow.
class CollectParticlesTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Random::InitState(11);
    SceneObject& canvas = MakeCanvas("Canvas");
    icon = &RectTransform::Of(MakeRect("coinIcon", canvas, {.position = {300, 1000}, .size = {80, 80}}));
    SceneObject& fly = MakeRect("collectParticles", canvas, {.position = {40, -20}, .size = {0, 0}});
    coins = &fly.AddComponent<CollectParticles>();
    coins->emitterPosition = {-100, -300};
    coins->emissionRate = 30;
    coins->duration = 0.5f;
    coins->lifeTime = 1.5f;
    coins->disappearThreshold = 0.05f;
    coins->targetTransform = icon;
  }
  int ShownImages() const {
    return static_cast<int>(scene.FindObjectsOfType<Image>().size());
  }
  CollectParticles* coins = nullptr;
  RectTransform* icon = nullptr;
};

TEST_F(CollectParticlesTest, EveryCoinLandsOnTheIconAndTheImagesFollow) {
  coins->Play();
  int born = 0, gone = 0, previous = 0;
  float lastGone = 0;
  for (int frame = 1; frame <= 150; ++frame) {
    Frame();
    const int live = coins->particleCount();
    ASSERT_EQ(ShownImages(), live) << "one image a live coin, frame " << frame;
    int newborn = 0;  // coins in their first frame
    for (const CollectParticle& p : coins->particles()) {
      newborn += p.remainingLifetime >= 1.5f - 1.5f / 60;
      if (p.remainingLifetime < 0.1f) {
        EXPECT_LT(glm::distance(p.position, Vector2(coins->targetPosition)), 2) << "on the icon in its last frames";
      }
    }
    if (live - newborn < previous) lastGone = static_cast<float>(frame) / 60;
    gone += previous - (live - newborn);
    born += newborn;
    previous = live;
  }
  // The icon's centre in the canvas's units, from its lower left corner.
  EXPECT_NEAR(coins->targetPosition.x, 540 + 300, 0.5f);
  EXPECT_NEAR(coins->targetPosition.y, 1170 + 1000, 0.5f);
  EXPECT_EQ(born, 15) << "30 a second for half a second";
  EXPECT_EQ(gone, 15);
  EXPECT_NEAR(lastGone, 2.0f, 1.5f / 60) << "the last lands lifeTime after the emission ends";
  EXPECT_FALSE(coins->isPlaying());
  EXPECT_EQ(ShownImages(), 0);
  coins->Play();
  Frame(10);
  EXPECT_TRUE(coins->isPlaying()) << "a second flight reuses the pool";
  EXPECT_EQ(static_cast<int>(scene.FindObjectsOfType<Image>(true).size()), 16);
}

}  // namespace
}  // namespace ws
