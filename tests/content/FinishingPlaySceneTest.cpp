/*
 * Builds a finishing level around a probe step and checks what the level hands it: one start, one
 * update per frame, a piece already cut to shape, and the target's paint on its material. The
 * builder calls back for the step during Build, so the probe has been initialized and begun before
 * the first frame. Render textures are counted before, during and after the scene's life to show
 * that they are returned.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/finishing/FinishingPlayLevel.h"
#include "content/finishing/FinishingPlayScene.h"
#include "content/art/GameAssets.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/RenderTexturePool.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ui/ScreenRegistry.h"
#include "level/StepBase.h"
#include "services/ProcessState.h"
#include "woodturning/WoodShapeController.h"

namespace ws {
namespace {

// A step that only records what the level does with it.
class ProbeStep : public StepBase {
 public:
  int initialized = 0, begun = 0, updates = 0, released = 0;
  void Initialize() override { ++initialized; }
  void Release() override { ++released; }
  void StartLevel() override {}
  void ClearLevel() override {}
  void Begin() override { ++begun; }
  void End() override { isCompleted = true; }
  void OnUpdate(float) override { ++updates; }
};

// The probe sits on the stage's UI object itself, which is why looking up the screen name later
// must give the probe's own scene object.
ProbeStep* MakeProbe(FinishingSetup& setup) {
  return &setup.stage.ui->AddComponent<ProbeStep>();
}

TEST(FinishingPlaySceneTest, StepRunsOnAPieceCutToTheTargetWithTheLevelsPaint) {
  ProcessState::Reset();
  Screen::SetSize(540, 1170);
  GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
  ManualClock clock;
  auto scene = std::make_unique<Scene>(clock);
  // The pool is shared by the whole process and may already have textures out, so the later counts
  // are compared with this one, not with zero.
  const int inUse = RenderTexturePool::Instance().InUseCount();
  FinishingPlayLevel* level = FinishingPlayScene::Build(
      *scene, {.assetsDir = WOODSHOP_ASSETS_DIR, .screenName = "ProbeUI"},
      [](FinishingSetup& s) -> StepBase* { return MakeProbe(s); });
  ASSERT_TRUE(level);
  auto* probe = dynamic_cast<ProbeStep*>(level->step.Get());
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->initialized, 1);
  EXPECT_EQ(probe->begun, 1);
  FrameDriver::Step(*scene, &clock, 1.0f / 60.0f);
  EXPECT_EQ(probe->updates, 1);

  // The piece is the target's shape, not the fresh log's.
  const auto& edge = level->wood->Edge();
  ASSERT_FALSE(edge.empty());
  float thickest = 0;
  // The y of an edge point is its distance from the axis, so the largest y is the piece's greatest
  // radius.
  for (Vector2 p : edge) thickest = std::max(thickest, p.y);
  EXPECT_LT(thickest, 1.79f);
  // The level holds exactly three pooled textures while it lives; a step or level that takes
  // another changes this number.
  EXPECT_EQ(RenderTexturePool::Instance().InUseCount(), inUse + 3);
  const auto material = level->wood->GetComponent<MeshRenderer>()->material();
  ASSERT_TRUE(material);
  EXPECT_EQ(material->GetTexture(Shader::PropertyToID("_PaintTex")), level->targetPaintTexture);
  EXPECT_EQ(scene->System<ScreenRegistry>().FindOnScreen("ProbeUI"), &probe->sceneObject());

  // This destroys the level and the probe too, so neither pointer may be used below.
  scene.reset();
  EXPECT_EQ(RenderTexturePool::Instance().InUseCount(), inUse) << "the textures went back to the pool";
}

}  // namespace
}  // namespace ws
