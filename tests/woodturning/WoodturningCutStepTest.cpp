/*
 * Runs the cutting step inside a TurningSandbox, from the start of a piece through cutting, reset
 * and end to the next piece. The tests advance it in frames of 1/60 s and read back the log's
 * edge, the chisel's position and the target collider. Cuts are made either by calling
 * ExecuteTouch on a placed chisel or by finger input that the frames pick up. Some effects show at
 * once and others only after a further frame, so the Frames calls between actions and checks
 * matter. The collider offset is tested apart, on plain point lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "level/ChipParticles.h"
#include "woodturning/Chisel.h"
#include "woodturning/ChiselLibrary.h"
#include "woodturning/PatternContructor.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/CutStepLevelHandler.h"
#include "woodturning/TurningSandbox.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {
namespace {

const std::filesystem::path kAssets = WOODSHOP_ASSETS_DIR;

// The first and last points stay on the axis, and their neighbours move straight up, so the ends
// stay vertical. In the fourth case the point (1, -1) has the chord (2, -1) between its
// neighbours, whose left normal is (0.447, 0.894); 0.03 of that is added. A bare two-point line
// comes back unchanged.
TEST(PatternColliderPointsTest, MovesInwardAlongTheNormalAndRaisesTheEndNeighbours) {
  const struct {
    std::vector<Vector2> source;
    std::vector<Vector2> expected;
  } cases[] = {
      {{{-1, 0}, {-1, -1}, {1, -1}, {1, 0}}, {{-1, 0}, {-1, -0.97f}, {1, -0.97f}, {1, 0}}},
      {{{-1, 0}, {0, -1}, {1, 0}}, {{-1, 0}, {0, -0.97f}, {1, 0}}},
      // Interior points move along the left normal of their neighbours' chord.
      {{{-2, 0}, {-2, -1}, {0, -1}, {2, -1}, {2, 0}}, {{-2, 0}, {-2, -0.97f}, {0, -0.97f}, {2, -0.97f}, {2, 0}}},
      {{{0, 0}, {0, -1}, {1, -1}, {2, -2}, {2, 0}},
       {{0, 0}, {0, -0.97f}, {1 + 0.03f * 0.4472136f, -1 + 0.03f * 0.8944272f}, {2, -1.97f}, {2, 0}}},
      {{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
  };
  for (const auto& c : cases) {
    const auto out = WoodturningCutStep::GetPatternColliderPoints(c.source, 0.03f);
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_NEAR(out[i].x, c.expected[i].x, 1e-5f) << i;
      EXPECT_NEAR(out[i].y, c.expected[i].y, 1e-5f) << i;
    }
  }
}

// Starts each test with a level already running on a flat target of radius 0.5, with the first
// chisel spawned but still below its rest. Tests that need it in place run 30 frames first.
class CutStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto t = std::make_shared<PatternTemplate>();
    t->id = "flat";
    t->points = {{-3.75f, 0}, {-3.75f, -0.5f}, {0, -0.5f}, {3.75f, -0.5f}, {3.75f, 0}};
    t->create = TargetLibrary::MakeTemplate(t->id, t->points);
    target = t;
    sandbox.StartLevel(target);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) sandbox.Step(1 / 60.0f);
  }
  // Looks the chisel up on each call, since spawning another id replaces the object.
  Vector3 ChiselPosition() { return sandbox.chisel()->transform().position(); }

  // Must stay declared above sandbox, which is constructed from it; members are initialised in
  // declaration order and destroyed in reverse.
  ChiselLibrary library = ChiselLibrary::Load(kAssets / "chisels.json");
  TurningSandbox sandbox{library};
  std::shared_ptr<const PatternTemplate> target;
};

TEST_F(CutStepTest, BeginShowsTheTargetOutlineAndDrawing) {
  WoodturningCutStep& step = *sandbox.cutStep;
  ASSERT_TRUE(step.patternConstructor_Mid);
  EXPECT_FALSE(step.patternConstructor_Mid->edgeCollider2D->sceneObject().activeSelf());
  EXPECT_TRUE(sandbox.patternCollider->sceneObject().activeSelf());
  EXPECT_EQ(sandbox.patternCollider->pointCount(), 5);
  // The collider is the outline moved 0.03 towards the axis: -0.5 + 0.03 = -0.47.
  EXPECT_NEAR(sandbox.patternCollider->points()[2].y, -0.47f, 1e-5f);
  EXPECT_FALSE(step.patternConstructor_Top);
  step.End();
  EXPECT_TRUE(step.isCompleted);
  EXPECT_FALSE(sandbox.patternCollider->sceneObject().activeSelf());
  EXPECT_FALSE(sandbox.chisel()->sceneObject().activeSelf());
  // The collider and the chisel are off as soon as End returns; the drawing's handle is read only
  // after one more frame.
  Frames(1);
  EXPECT_FALSE(step.patternConstructor_Mid);
}

TEST_F(CutStepTest, EndTakesTheChipsOutOfTheAir) {
  Frames(30);
  sandbox.particles->Play();
  Frames(10);
  ASSERT_GT(sandbox.particles->particleCount(), 0);
  sandbox.cutStep->End();
  // No frame runs between End and this check, so End itself has to remove the chips already
  // flying, not just stop new ones.
  EXPECT_EQ(sandbox.particles->particleCount(), 0);
  EXPECT_FALSE(sandbox.particles->isPlaying());
  sandbox.level->StartLevel();
  Frames(5);
  EXPECT_EQ(sandbox.particles->particleCount(), 0) << "no chips before the next cut";
}

TEST_F(CutStepTest, SpawnedChiselRisesToItsRestAndSameIdDoesNothing) {
  Chisel* first = sandbox.chisel();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, "rnd_big");
  // A new chisel starts 10 units under its rest at -6.65. It is still on its way after 12 frames
  // and has arrived by 32.
  EXPECT_NEAR(ChiselPosition().y, -6.65f - 10.0f, 1e-4f);
  Frames(12);
  EXPECT_GT(ChiselPosition().y, -16.65f);
  EXPECT_LT(ChiselPosition().y, -6.65f);
  Frames(20);
  EXPECT_NEAR(ChiselPosition().y, -6.65f, 1e-5f);
  // previousPosition is where the next sweep begins, so it has to arrive at the rest together with
  // the chisel.
  EXPECT_NEAR(first->previousPosition.y, -6.65f, 1e-5f);

  sandbox.SpawnChisel("rnd_big");
  EXPECT_EQ(sandbox.chisel(), first);
  EXPECT_NEAR(ChiselPosition().y, -6.65f, 1e-5f);

  sandbox.SpawnChisel("chisel_sqr_big");
  // The frame lets the replaced chisel leave the scene, so that the search below finds just one.
  Frames(1);
  ASSERT_NE(sandbox.chisel(), nullptr);
  EXPECT_EQ(sandbox.chisel()->id, "chisel_sqr_big");
  EXPECT_EQ(sandbox.scene.FindObjectsOfType<Chisel>().size(), 1u);
  // The chips travel with the chisel in use.
  EXPECT_EQ(sandbox.particles->transform().parent(), &sandbox.chisel()->transform());
  EXPECT_FALSE(sandbox.SpawnChisel("no_such_chisel"));
  EXPECT_EQ(sandbox.chisel()->id, "chisel_sqr_big");
}

TEST_F(CutStepTest, OnUpdateSpinsTheLogAboutX) {
  Frames(1);
  const Quaternion q = sandbox.wood->transform().localRotation;
  const Vector3 axis = q * Vector3(1, 0, 0);
  EXPECT_NEAR(axis.x, 1, 1e-5f);
  // 4000 degrees per second over one frame is about 66.7 degrees. The x axis maps to itself above,
  // so the whole angle is spin about it.
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 4000.0f / 60.0f, 1e-2f);
}

TEST_F(CutStepTest, ResetBringsAFreshLogAndTheChiselBack) {
  Frames(30);
  Chisel& c = *sandbox.chisel();
  // Places the chisel and calls ExecuteTouch directly, so the cut depends on neither finger input
  // nor the frame loop.
  c.Teleport({0, -4.5f, 0});
  c.move = {0, 0.3f};
  c.ExecuteTouch(1 / 60.0f);  // a deep cut
  ASSERT_GT(c.cutCount, 0);
  // A fresh log's edge has 8 points. A different count proves that the cut changed it, without
  // which the reset check would show nothing.
  ASSERT_NE(sandbox.wood->Edge().size(), 8u);
  sandbox.cutStep->ResetState();
  EXPECT_EQ(sandbox.wood->Edge().size(), 8u);
  EXPECT_NEAR(ChiselPosition().y, -6.65f, 1e-5f);
  EXPECT_EQ(sandbox.chisel()->id, "rnd_big");
}

TEST_F(CutStepTest, CuttingTheWholeLogAwayBringsAFreshLogAndTheChiselHome) {
  Frames(30);
  Chisel& c = *sandbox.chisel();
  c.minClipRange = {0, 0};
  // A chisel as wide as the lathe, pushed up through the whole log in one cut.
  c.chiselClipPolygons.resize(1);
  float top = -1e9f;
  c.chiselClipPolygons[0].Initialize({{-5, 0.8f}, {5, 0.8f}, {5, 3}, {-5, 3}}, top);
  // The usual limits would stop the stroke short. With these the full move is made: -5.0 + 2.1 =
  // -2.9, as checked below.
  c.motion.clampPositionX = {-10, 10};
  c.motion.clampPositionY = {-10, 10};
  c.Teleport({0, -5.0f, 0});
  c.move = {0, 2.1f};
  c.ExecuteTouch(1 / 60.0f);
  EXPECT_TRUE(sandbox.wood->isClear) << "the fresh log comes after the cut has returned";
  EXPECT_NEAR(ChiselPosition().y, -2.9f, 1e-5f);
  Frames(1);
  EXPECT_FALSE(sandbox.wood->isClear);
  EXPECT_EQ(sandbox.wood->Edge().size(), 8u);
  EXPECT_NEAR(ChiselPosition().y, -6.65f, 1e-5f);
  // The next sweep starts at the rest, not where the clearing cut ended.
  EXPECT_NEAR(c.previousPosition.y, -6.65f, 1e-5f);
}

TEST_F(CutStepTest, TheNextPieceStartsWithTheChosenChiselAtItsRest) {
  Frames(30);
  Chisel* chisel = sandbox.chisel();
  ASSERT_TRUE(chisel);
  chisel->Teleport({1.0f, -5.0f, 0});
  sandbox.cutStep->End();
  EXPECT_FALSE(chisel->sceneObject().activeSelf());
  sandbox.level->StartLevel();
  // One frame is enough here because the chisel is reused: it goes straight to its rest, without
  // the rise from 10 units below that a new one makes.
  Frames(1);
  EXPECT_EQ(sandbox.chisel(), chisel) << "the same chisel, not a new one";
  EXPECT_TRUE(chisel->sceneObject().activeInHierarchy());
  EXPECT_NEAR(ChiselPosition().y, -6.65f, 1e-5f);
  EXPECT_NEAR(chisel->previousPosition.y, -6.65f, 1e-5f);
}

// A piece ended with the chisel in the wood: the chisel is put away while it
// touches the log, so it never hears the contact end. The next piece must
// still start with it free, following the finger one to one, and cutting.
TEST_F(CutStepTest, APieceEndedWithTheChiselInTheWoodLeavesTheNextOneFreeToCut) {
  Frames(30);
  Chisel* chisel = sandbox.chisel();
  ASSERT_TRUE(chisel);
  const Vector2 start{270, 150};
  // The finger's way up, in pixels, that takes the chisel from its rest to `worldRise` above it.
  const float pixelsPerUnit = 1.0f / (chisel->motion.TouchWorldPoint(start + Vector2(0, 1)).y -
                                      chisel->motion.TouchWorldPoint(start).y);
  // Spreads the rise evenly, one finger position per frame, then releases at the full height. A
  // rise of 6 over 120 frames moves 0.05 units a frame.
  auto drag = [&](float worldRise, int frames) {
    Input::FingerDown(0, start);
    Frames(1);
    for (int k = 1; k <= frames; ++k) {
      Input::FingerMove(0, start + Vector2(0, worldRise * pixelsPerUnit * static_cast<float>(k) / frames));
      Frames(1);
    }
    Input::FingerUp(0, start + Vector2(0, worldRise * pixelsPerUnit));
    Frames(1);
  };
  drag(6.0f, 120);
  ASSERT_TRUE(chisel->isContactWood) << "the stroke ends in the wood";
  ASSERT_GT(sandbox.wood->Edge().size(), 8u);
  sandbox.cutStep->End();
  sandbox.level->StartLevel();
  Frames(30);
  ASSERT_EQ(sandbox.chisel(), chisel);
  EXPECT_FALSE(chisel->isContactWood);

  // In free air the chisel covers the finger's way, frame by frame.
  const float before = ChiselPosition().y;
  drag(2.0f, 20);
  EXPECT_NEAR(ChiselPosition().y - before, 2.0f, 0.05f);
  // Carries on from where the last drag left the chisel, 2 units above its rest, so it ends 6
  // above, as high as the stroke that cut the first piece.
  drag(4.0f, 120);
  EXPECT_GT(sandbox.wood->Edge().size(), 8u) << "the second piece cuts";
}

TEST(CutStepDataTest, EveryShippedChiselSpawnsAndInitiates) {
  ChiselLibrary library = ChiselLibrary::Load(kAssets / "chisels.json");
  TurningSandbox sandbox(library);
  auto t = TargetLibrary::LoadTarget(kAssets / "targets" / "common" / "vase_01.json");
  ASSERT_TRUE(t);
  sandbox.StartLevel(t);
  for (const auto& d : library.definitions()) {
    // One sandbox serves all the chisels, so each spawn also replaces the one before it; the 30
    // frames let it settle first.
    ASSERT_TRUE(sandbox.SpawnChisel(d.id));
    for (int i = 0; i < 30; ++i) sandbox.Step(1 / 60.0f);
    Chisel* c = sandbox.chisel();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->chiselClipPolygons.size(), d.blades.size()) << d.id;
    // The rest at -6.65 must lie inside the vertical limits, with more than 0.35 units of travel
    // above it.
    EXPECT_LT(c->motion.clampPositionY.min, -6.65f) << d.id;
    EXPECT_GT(c->motion.clampPositionY.max, -6.3f) << d.id;
  }
}

}  // namespace
}  // namespace ws
