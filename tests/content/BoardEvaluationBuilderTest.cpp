/*
 * Builds a small board level twice, once for each mode, has the builder add the evaluation step to
 * it, and plays the step for three simulated seconds. The setup that differs by mode comes first;
 * after that both passes go through one BoardEvaluateStep pointer and share their checks.
 * Parenting and renderers are checked before the step starts, and the screen, mesh and draw order
 * after it has run. The step is taken through Initialize, StartLevel and Begin in that order
 * before any frame advances.
 */
#include <gtest/gtest.h>

#include "../board/BoardFixture.h"
#include "board/LevelProperty.h"
#include "content/boardscenes/BoardEvaluationBuilder.h"
#include "content/meta/ConfettiBurst.h"
#include "economy/LevelCompletedUIView.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "level/CameraPivot.h"
#include "level/SetRendererOrder.h"
#include "services/ProcessState.h"
#include "woodcarve/WoodCarveEvaluateStep.h"
#include "woodlaser/WoodLaserEvaluteStep.h"

namespace ws {
namespace {

// One call adds either mode's evaluation to a level: everything it makes is under
// the level's root, and the step shows the board and opens the screen.
TEST(BoardEvaluationBuilderTest, OneCallAddsAWholeEvaluationUnderTheLevelsRoot) {
  for (const bool laser : {true, false}) {
    SCOPED_TRACE(laser ? "woodlaser" : "woodcarve");
    // Done on both passes, so the woodcarve half does not start from process state left by the
    // woodlaser half.
    ProcessState::Reset(5);
    Screen::SetSize(540, 1170);
    test::BoardFixture board;
    Scene& scene = board.scene;
    // These two renderers are in place before the builder is called; they are the face and walls
    // among the three counted below.
    board.face.AddComponent<MeshRenderer>();
    board.walls.AddComponent<MeshRenderer>();
    SceneObject& root = scene.CreateObject("BoardLevel");
    board.board.transform().SetParent(&root.transform(), false);
    SceneObject& rigObject = scene.CreateObject("CameraPivot", &root.transform());
    auto& rig = rigObject.AddComponent<CameraPivot>();
    auto& camera = scene.CreateObject("Camera", &rigObject.transform()).AddComponent<Camera>();
    const BoardEvaluationSetup setup{.root = root, .wood = board.terrain, .cameraPivot = rig, .camera = camera};
    BoardEvaluateStep* step = nullptr;
    int decorations = 0;
    if (laser) {
      WoodLaserEvaluteStep& s = BoardEvaluationBuilder::AddWoodLaser(scene, setup);
      auto level = std::make_shared<LevelProperty>();
      level->spriteSize = {27.5f, 27.5f};
      level->points = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
      s.level = level;
      // Captures the counter by reference, so it must outlive the step's run; both belong to the
      // same pass of the loop.
      s.applyShadowAndDecor = [&decorations] { ++decorations; };
      step = &s;
    } else {
      WoodCarveEvaluateStep& s = BoardEvaluationBuilder::AddWoodCarve(scene, setup);
      ASSERT_TRUE(s.confettiVfx);
      EXPECT_TRUE(s.confettiVfx->sceneObject().transform().IsChildOf(root.transform()));
      step = &s;
    }
    for (const SceneObject* o : {step->target.Get(), &step->background->sceneObject(),
                                 &step->levelCompleteView->sceneObject(), &step->sceneObject()})
      EXPECT_TRUE(o->transform().IsChildOf(root.transform())) << o->name;
    ASSERT_NE(BoardEvaluationBuilder::ScreenCanvas(*step), nullptr);
    ASSERT_EQ(step->setRendererOrder->renderers.size(), 3u) << "face, walls and the face from behind";
    EXPECT_EQ(step->invertedFaceMeshFilter->transform().localPosition.z, board.terrain.depth)
        << "at the board's back: nothing culls it, so beside the face it would cover it";

    step->Initialize();
    step->StartLevel();
    step->Begin();
    // 180 frames of 1/60 second. The clock moves before the scene steps, so a step that reads the
    // clock sees the new frame's time.
    for (int i = 0; i < 3 * 60; ++i) {
      board.clock.Advance(1 / 60.0);
      scene.Step(1 / 60.f);
    }
    EXPECT_TRUE(step->levelCompleteView->IsShowing());
    EXPECT_EQ(step->levelCompleteView->mode, laser ? "woodlaser" : "woodcarve");
    // Exactly once for the laser, so a repeated call fails too. The carve pass sets no callback,
    // so its count stays 0.
    EXPECT_EQ(decorations, laser ? 1 : 0);
    EXPECT_EQ(step->invertedFaceMeshFilter->mesh, step->invertedFaceMesh);
    EXPECT_EQ(step->setRendererOrder->order, 15);
  }
}

}  // namespace
}  // namespace ws
