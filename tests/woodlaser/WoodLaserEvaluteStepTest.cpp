/*
 * Scores a cut board against its level and plays the end-of-level show frame by frame. The fixture
 * builds one scene with the step wired into it and replaces the shadow-and-decoration callback
 * with a recorder. Tests clip the terrain first and then call Begin, because the score is taken
 * from the shape as it stands at that moment. RunShow then advances the frames, noting when the
 * screen opens and where the pivot is, so timing, poses and screen values can be checked
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../board/ShowFixture.h"
#include "board/LevelProperty.h"
#include "geometry/PolygonExtension.h"
#include "woodlaser/WoodLaserEvaluteStep.h"

namespace ws {
namespace {

// A level whose 20 x 20 square lands on [5, 25] x [5, 25] of the 30 x 30 board.
std::shared_ptr<LevelProperty> SquareLevel() {
  // The points are centred on the origin and the board's middle is at 15, so -10 lands on 5 and 10
  // lands on 25.
  auto level = std::make_shared<LevelProperty>();
  level->id = "square";
  level->spriteSize = {27.5f, 27.5f};
  level->points = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  return level;
}

IntPolygon Square(float x0, float y0, float x1, float y1) {
  return PolygonExtension::ToPolygon(std::vector<Vector2>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

class WoodLaserEvaluteStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    step = &stage.scene.CreateObject("WoodLaserEvaluteStep").AddComponent<WoodLaserEvaluteStep>();
    stage.Wire(*step);
    step->level = SquareLevel();
    // Stands in for the real drawing: the number of entries is the number of calls, and the angle
    // is read during the call, since the pivot has turned on by the time RunShow returns.
    step->applyShadowAndDecor = [this] {
      decorAngles.push_back(stage.pivotObject.transform().localEulerAngles().z);
      decorAt.push_back(seconds);
    };
  }
  // Runs until the screen opens or `limit` seconds pass; the seconds since Begin.
  void RunShow(float limit) {
    for (; seconds < limit; seconds += 1 / 60.0f) {
      // Tested before the frame is stepped, so an opening is noted one frame after it happens; the
      // negative start value of opened keeps later frames from overwriting it.
      if (opened < 0 && stage.screen.sceneObject().activeSelf()) {
        opened = seconds;
        pivotAtOpen = stage.pivotObject.transform().position();
      }
      stage.Frame();
    }
  }

  test::ShowFixture stage;
  WoodLaserEvaluteStep* step = nullptr;
  std::vector<float> decorAngles, decorAt;
  float seconds = 0, opened = -1;
  Vector3 pivotAtOpen{0};
};

TEST_F(WoodLaserEvaluteStepTest, ABoardCutToItsOutlineScoresFullAndAnUncutOneOnlyTheFloor) {
  stage.board.terrain.ExecuteClip(Square(5, 5, 25, 25), ClipType::Intersection);
  EXPECT_FLOAT_EQ(step->CalculateAccuracy(), 100);
  // This cuts the already clipped square, leaving 20 x 15. The missing area is 100 and the error
  // counts it twice, giving 200.
  stage.board.terrain.ExecuteClip(Square(5, 5, 25, 20), ClipType::Intersection);  // 5 short: error 200
  EXPECT_NEAR(step->CalculateAccuracy(), 62.5f, 0.01f);
  test::BoardFixture uncut;
  step->wood = &uncut.terrain;
  // The surplus is 900 - 400 = 500, again counted twice. The floor is checked as a range, not as
  // an exact score.
  const float floor = step->CalculateAccuracy();  // 30 x 30 against 20 x 20: error 1000
  EXPECT_GE(floor, 5);
  EXPECT_LE(floor, 12);
  step->level = nullptr;
  EXPECT_EQ(step->CalculateAccuracy(), 0) << "no level to compare with";
}

// The show: the board goes onto the pivot and is drawn above the scene, the flip
// lays the shadows and decorations on once while the face looks away, and the
// screen opens 1.75 s after Begin with the score and only the x3 button.
TEST_F(WoodLaserEvaluteStepTest, TheShowFlipsTheBoardOnceAndOpensTheScreenWithOnlyTheTripleReward) {
  stage.board.terrain.ExecuteClip(Square(5, 5, 25, 20), ClipType::Intersection);
  // Taken before Begin, which changes the parent; comparing world positions afterwards shows that
  // the board did not jump.
  const Vector3 boardAt = stage.board.board.transform().position();
  step->rewardMultiplier = 3;
  step->Begin();
  EXPECT_NEAR(step->accuracy, 62.5f, 0.01f);
  EXPECT_TRUE(stage.pivotObject.activeSelf());
  EXPECT_EQ(stage.board.board.transform().parent(), &stage.pivotObject.transform());
  EXPECT_NEAR(glm::distance(stage.board.board.transform().position(), boardAt), 0, 1e-4f) << "it keeps its pose";
  EXPECT_EQ(stage.faceRenderer->sortingOrder, 15);
  EXPECT_EQ(stage.invertedRenderer->sortingOrder, 15);

  RunShow(2.5f);
  ASSERT_EQ(decorAngles.size(), 1u) << "once a show";
  // Brings the angle into -180 to 180, so 265 and -95 both read as -95 and the bounds below work
  // for either form.
  const float z = std::remainder(decorAngles[0], 360.0f);
  EXPECT_LT(z, -90);
  EXPECT_GT(z, -100) << "as soon as the face looks away";
  EXPECT_NEAR(opened, 1.75f, 2 / 60.0f);
  EXPECT_EQ(stage.screen.mode, "woodlaser");
  EXPECT_TRUE(stage.screen.productKept);
  EXPECT_FALSE(stage.screen.claimX3);
  EXPECT_NEAR(stage.screen.accuracy, 62.5f, 0.01f);
  // 62.5 times the multiplier 3 is 187.5, and the screen gets the whole number 187.
  EXPECT_EQ(stage.screen.reward, 187);
  EXPECT_EQ(stage.screen.accuracyThresholds_1, 20);
  EXPECT_EQ(stage.screen.accuracyThresholds_2, 40);
  EXPECT_EQ(stage.screen.accuracyThresholds_3, 60);
  EXPECT_LT(glm::distance(stage.screen.glowStarWorldPosition, pivotAtOpen + Vector3(0, 0, 20)), 0.5f);

  RunShow(8);
  EXPECT_EQ(decorAngles.size(), 1u) << "the swing never faces away again";
  // At rest the pivot rocks between 0 and -8 degrees, far from the 90 at which the face would turn
  // away.
  const float swing = std::remainder(stage.pivotObject.transform().localEulerAngles().z, 360.0f);
  EXPECT_LE(swing, 0.01f);
  EXPECT_GE(swing, -8.01f);
  EXPECT_NEAR(stage.pivotObject.transform().localPosition.y, 1.625f + 30, 1e-3f);
  EXPECT_NEAR(stage.pivotObject.transform().localPosition.z, 5, 1e-3f);
  EXPECT_NEAR(stage.rig.pitch, 17, 1e-3f);
  EXPECT_NEAR(stage.rigObject.transform().localPosition.y, 30, 1e-3f);
}

TEST_F(WoodLaserEvaluteStepTest, TheBackdropFillsTheViewAtItsDistanceAndFadesIn) {
  stage.cam.fieldOfView = 50;
  step->Begin();
  RunShow(1.25f);
  EXPECT_TRUE(stage.backdropObject.activeSelf());
  EXPECT_NEAR(stage.backdrop.material()->color().a, 1, 1e-3f);
  // The visible height at distance d is 2 * d * tan(fov / 2); with a field of view of 50 the half
  // angle is 25 degrees, which gives about 85.8 at distance 92.
  const float height = 2 * 92 * std::tan(glm::radians(25.0f));
  const Transform& eye = stage.camera.transform();
  const Transform& b = stage.backdropObject.transform();
  EXPECT_NEAR(b.localScale.y, height, 1e-3f);
  EXPECT_NEAR(b.localScale.x, height * stage.cam.aspect(), 1e-3f);
  EXPECT_LT(glm::distance(b.position(), eye.position() + eye.forward() * 92.0f), 1e-3f);
  EXPECT_LT(glm::distance(b.forward(), eye.forward()), 1e-4f);
}

TEST_F(WoodLaserEvaluteStepTest, EndGivesTheBoardBackAndLetsTheInvertedFaceGo) {
  step->Begin();
  ASSERT_NE(step->invertedFaceMesh, nullptr);
  const Mesh& face = *stage.board.terrain.faceMesh;
  const Mesh& back = *step->invertedFaceMesh;
  ASSERT_EQ(back.vertices.size(), face.vertices.size());
  ASSERT_EQ(back.triangles.size(), face.triangles.size());
  ASSERT_GE(face.triangles.size(), 3u);
  for (size_t i = 0; i < face.normals.size(); ++i) EXPECT_EQ(back.normals[i], -face.normals[i]);
  // Swapping the first two corners, (0, 1, 2) to (1, 0, 2), reverses the winding, so the copy
  // shows from the other side; the negated normals have to go with it.
  for (size_t i = 0; i + 2 < face.triangles.size(); i += 3) {
    EXPECT_EQ(back.triangles[i], face.triangles[i + 1]);
    EXPECT_EQ(back.triangles[i + 1], face.triangles[i]);
    EXPECT_EQ(back.triangles[i + 2], face.triangles[i + 2]);
  }
  EXPECT_EQ(back.uv, face.uv);
  RunShow(3);
  step->End();
  EXPECT_TRUE(step->isCompleted);
  EXPECT_EQ(stage.board.board.transform().parent(), &stage.table.transform());
  EXPECT_FALSE(stage.pivotObject.activeSelf());
  EXPECT_FALSE(stage.backdropObject.activeSelf());
  EXPECT_FALSE(stage.screen.sceneObject().activeSelf());
  EXPECT_EQ(stage.faceRenderer->sortingOrder, 0);
  EXPECT_EQ(step->invertedFaceMesh, nullptr);
  EXPECT_EQ(step->invertedFaceMeshFilter->mesh, nullptr);
  // Compared exactly after another second of frames, since even a slight remaining swing would
  // change the rotation.
  const Quaternion rest = stage.pivotObject.transform().localRotation;
  stage.Seconds(1);
  EXPECT_EQ(stage.pivotObject.transform().localRotation, rest) << "the swing stops with the step";
}

}  // namespace
}  // namespace ws
