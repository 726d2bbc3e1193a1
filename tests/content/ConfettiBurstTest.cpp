#include "content/meta/ConfettiBurst.h"

#include <gtest/gtest.h>

#include "../ui/UiFixture.h"
#include "engine/Random.h"
#include "engine/ui/Image.h"

namespace ws {
namespace {

// The whole burst shows at once, pieces fall and fade, each goes at the end
// of its life, and a second burst reuses the images of the first.
class ConfettiBurstTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Random::InitState(5);
    SceneObject& canvas = MakeCanvas("Canvas");
    confetti = &MakeRect("Confetti", canvas, {.size = {0, 0}}).AddComponent<ConfettiBurst>();
    confetti->count = 40;
  }
  int ShownImages() const { return static_cast<int>(scene.FindObjectsOfType<Image>().size()); }
  ConfettiBurst* confetti = nullptr;
};

TEST_F(ConfettiBurstTest, TheBurstRisesFallsFadesAndGoes) {
  confetti->Play();
  EXPECT_TRUE(confetti->isPlaying());
  Frame();
  ASSERT_EQ(ShownImages(), 40);
  float highest = -1e9f;
  for (const ConfettiPiece& p : confetti->particles()) highest = std::max(highest, p.position.y);
  Frame(30);
  float risen = -1e9f;
  for (const ConfettiPiece& p : confetti->particles()) risen = std::max(risen, p.position.y);
  EXPECT_GT(risen, highest + 300) << "thrown up";
  Frame(120);  // 2.5 s: the youngest have less than 0.5 s left and fade
  ASSERT_GT(confetti->particleCount(), 0);
  for (const Image* image : scene.FindObjectsOfType<Image>()) EXPECT_LT(image->color.a, 1);
  for (const ConfettiPiece& p : confetti->particles()) EXPECT_LT(p.velocity.y, 0) << "falling";
  Frame(6);  // past 2.6 s for every piece
  EXPECT_EQ(confetti->particleCount(), 0);
  EXPECT_EQ(ShownImages(), 0);
  EXPECT_FALSE(confetti->isPlaying());

  confetti->Play();
  Frame();
  EXPECT_EQ(ShownImages(), 40);
  EXPECT_EQ(static_cast<int>(scene.FindObjectsOfType<Image>(true).size()), 40) << "the pool is reused";
  confetti->Stop();
  EXPECT_EQ(ShownImages(), 0) << "Stop takes the burst away at once";
}

}  // namespace
}  // namespace ws
