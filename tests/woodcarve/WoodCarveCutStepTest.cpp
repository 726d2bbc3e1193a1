// The router cut as a player drives it: a finger held down moves the router
// along its path at five units a second, lifting it stops the router where it
// is, a touch that began on the screen's reset button never drives it, and the
// path runs once round any outline back to where it entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include "CarveFixture.h"
#include "board/RouterPath.h"
#include "util/TouchUtility.h"

namespace ws {
namespace {

using test::CarveFixture;
using test::kDt;

std::vector<std::filesystem::path> ShippedLevels() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(WOODSHOP_ASSETS_DIR) + "/levels/woodcarve"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::shared_ptr<const LevelProperty> Apple() {
  return LevelProperty::Load(std::string(WOODSHOP_ASSETS_DIR) + "/levels/woodcarve/apple.json");
}

TEST(WoodCarveCut, HoldingForThePathLengthOverTheSpeedCompletesTheCutAndTheStepEnds) {
  CarveFixture f;
  f.Start(Apple());
  ASSERT_EQ(f.step.pathStackFull.size(), 1u);
  const float length = f.step.PathLength();
  ASSERT_GT(length, 50);
  f.UntilDrivable();
  // Five units a second, one sixtieth of a second a frame.
  const int frames = static_cast<int>(std::ceil(length / (f.step.latheMoveSpeed * kDt)));
  Input::FingerDown(0, CarveFixture::OnTheBoard());
  f.Frame(frames - 2);
  EXPECT_FALSE(f.step.currentPath.isCompleted) << "round before its time";
  EXPECT_NEAR(f.step.RemainingPathLength(), length - (frames - 2) * 5.0f / 60, 0.02f);
  f.Frame(2);
  EXPECT_TRUE(f.step.currentPath.isCompleted) << frames << " frames of " << length << " units";
  EXPECT_FALSE(f.step.touchEnabled) << "the end takes the finger away";
  EXPECT_FALSE(f.step.isCompleted);
  const Vector2 done = f.contact.CutterPos();
  f.Frame(60);
  EXPECT_EQ(f.contact.CutterPos(), done) << "a finger still held does nothing once round";
  // A reset that arrives now (its advert took that long) leaves the cut board to its pieces.
  const auto cutBoard = f.terrain.GetPolygonData().data;
  f.step.OnReset();
  EXPECT_EQ(f.terrain.GetPolygonData().data, cutBoard);
  EXPECT_EQ(f.contact.CutterPos(), done);
  // The end: the router drives off to its parking line, then the pieces lift away.
  EXPECT_FALSE(f.contact.detachedPieces.empty());
  Input::FingerUp(0, CarveFixture::OnTheBoard());
  f.Frame(static_cast<int>(3.05f / kDt));
  EXPECT_TRUE(f.step.isCompleted);
  EXPECT_NEAR(f.step.latheMachine->translatorZ->transform().localPosition.z, f.step.latheHiddenPos.z, 1e-3f);
  f.Frame(static_cast<int>(2.0f / kDt));
  EXPECT_TRUE(f.contact.detachedPieces.empty());
}

TEST(WoodCarveCut, LiftingStopsTheRouterAndTouchingAgainContinuesFromThere) {
  CarveFixture f;
  f.Start(Apple());
  const float length = f.step.PathLength();
  // A finger put down while the router glides in waits for it to arrive.
  Input::FingerDown(0, CarveFixture::OnTheBoard());
  f.UntilDrivable();
  EXPECT_FLOAT_EQ(f.step.RemainingPathLength(), length);
  EXPECT_EQ(f.contact.CutterPos(), f.step.currentPath.points.front() + f.contact.offset);
  f.Frame(120);
  EXPECT_NEAR(f.step.RemainingPathLength(), length - 10, 0.01f);
  EXPECT_TRUE(f.step.isTouching);
  EXPECT_NEAR(f.cap->transform().localPosition.y, LatheButton::kPressedHeight, 1e-4f) << "the button sits down";
  // The router's slides stand over the tool.
  const Vector3 tool = f.contact.ClipToWorldSpace(f.contact.CutterPos(), 0);
  EXPECT_NEAR(f.step.latheMachine->translatorX->transform().localPosition.x, tool.x, 1e-4f);
  EXPECT_NEAR(f.step.latheMachine->translatorZ->transform().localPosition.z, tool.z, 1e-4f);

  Input::FingerUp(0, CarveFixture::OnTheBoard());
  f.Frame();
  const Vector2 stopped = f.contact.CutterPos();
  const float left = f.step.RemainingPathLength();
  f.Frame(90);
  EXPECT_EQ(f.contact.CutterPos(), stopped);
  EXPECT_EQ(f.step.RemainingPathLength(), left);
  EXPECT_FALSE(f.step.isTouching);
  EXPECT_NEAR(f.cap->transform().localPosition.y, LatheButton::kReleasedHeight, 1e-4f) << "the button comes back up";

  // While the touch gate is shut (an advert, a popup) the finger drives nothing.
  TouchUtility::SetEnabled(false);
  Input::FingerDown(0, CarveFixture::OnTheBoard());
  f.Frame(30);
  EXPECT_EQ(f.step.RemainingPathLength(), left);
  TouchUtility::SetEnabled(true);
  Input::FingerUp(0, CarveFixture::OnTheBoard());
  f.Frame();

  Input::FingerDown(0, CarveFixture::OnTheBoard() + Vector2(40, -80));
  f.Frame(60);
  EXPECT_NEAR(f.step.RemainingPathLength(), left - 5, 0.01f) << "on from where it stopped";
}

TEST(WoodCarveCut, ATouchThatBeginsOnTheResetButtonNeverDrivesTheRouter) {
  CarveFixture f;
  f.Start(Apple());
  f.UntilDrivable();
  const float length = f.step.PathLength();
  // Down on the button, dragged off it over the board and held there.
  Input::FingerDown(0, f.OnReset());
  f.Frame();
  for (int k = 1; k <= 30; ++k) {
    Input::FingerMove(0, glm::mix(f.OnReset(), CarveFixture::OnTheBoard(), k / 30.0f));
    f.Frame();
  }
  f.Frame(120);
  EXPECT_FLOAT_EQ(f.step.RemainingPathLength(), length);
  EXPECT_FALSE(f.step.isTouching);
  Input::FingerUp(0, CarveFixture::OnTheBoard());
  f.Frame();
  // A touch that begins on the board drives it at once; one on the button stops
  // nothing it does not own, and its tap resets the way round and the board.
  Input::FingerDown(0, CarveFixture::OnTheBoard());
  f.Frame(60);
  EXPECT_NEAR(f.step.RemainingPathLength(), length - 5, 0.01f);
  Input::FingerUp(0, CarveFixture::OnTheBoard());
  f.Frame();
  Input::FingerDown(0, f.OnReset());
  f.Frame();
  Input::FingerUp(0, f.OnReset());
  f.Frame();
  EXPECT_FLOAT_EQ(f.step.RemainingPathLength(), length) << "the tap reset the router";
  EXPECT_EQ(f.contact.CutterPos(), f.step.currentPath.points.front() + f.contact.offset);
}

TEST(WoodCarveCut, AResetDuringTheApproachLetsItEndAtThePathsStart) {
  CarveFixture f;
  f.Start(Apple());
  const Vector2 start = f.step.currentPath.points.front() + f.contact.offset;
  f.Frame(static_cast<int>(0.7f / kDt));  // in the approach's glide
  ASSERT_FALSE(f.step.touchEnabled);
  const Vector2 gliding = f.contact.CutterPos();
  ASSERT_GT(glm::length(gliding - start), 1) << "still on its way";
  f.step.OnReset();
  EXPECT_EQ(f.contact.CutterPos(), start);
  EXPECT_FALSE(f.step.touchEnabled) << "a reset opens nothing the approach holds shut";
  f.Frame(static_cast<int>(0.8f / kDt));
  EXPECT_TRUE(f.step.touchEnabled);
  EXPECT_NEAR(glm::length(f.contact.CutterPos() - start), 0, 1e-3f);
  EXPECT_FLOAT_EQ(f.step.RemainingPathLength(), f.step.PathLength());
}

// The way round as the step builds it at Begin: down the entry line to X on the
// outline, every outline point once in the outline's order, back to X.
void ExpectOnceRound(const WoodCarveCutStep& step, float boardWidth, const std::string& name) {
  const std::vector<Vector2>& shape = step.shapePoints;
  ASSERT_GE(shape.size(), 4u) << name;
  ASSERT_EQ(step.pathStackFull.size(), 1u) << name;
  const std::vector<Vector2>& path = step.pathStackFull.front().points;
  const size_t n = shape.size();
  ASSERT_EQ(path.size(), n + 2) << name;
  EXPECT_EQ(path.front(), RouterPath::EntryStart(boardWidth)) << name;
  EXPECT_EQ(path[1], path.back()) << name << ": it ends where it entered";
  EXPECT_NEAR(path[1].x, 0, 1e-5f) << name << ": it enters straight down";
  // Consecutive outline points, each once: the distinct n - 1 points of the closed shape.
  const auto at = std::find(shape.begin(), shape.end() - 1, path[2]);
  ASSERT_NE(at, shape.end() - 1) << name;
  const size_t k = static_cast<size_t>(at - shape.begin());
  for (size_t i = 0; i + 1 < n; ++i)
    EXPECT_EQ(path[2 + i], shape[(k + i) % (n - 1)]) << name << " point " << i;
  std::set<std::tuple<float, float>> seen;
  for (size_t i = 2; i + 1 < path.size(); ++i) EXPECT_TRUE(seen.insert({path[i].x, path[i].y}).second) << name;
}

TEST(WoodCarveCut, ThePathGoesOnceRoundEveryShippedAndUnseenOutlineBackToItsEntry) {
  const auto files = ShippedLevels();
  ASSERT_GE(files.size(), 12u);
  for (const auto& file : files) {
    CarveFixture f;
    auto level = LevelProperty::Load(file);
    ASSERT_TRUE(level) << file;
    f.Start(level);
    ExpectOnceRound(f.step, f.terrain.width, file.filename().string());
  }
  std::mt19937 random(4242);
  for (int n = 0; n < 30; ++n) {
    const int count = 20 + (n * 17) % 51;
    auto level = test::BlobLevel(random, count, n % 2 == 1);
    ASSERT_TRUE(level);
    CarveFixture f;
    f.Start(level);
    ExpectOnceRound(f.step, f.terrain.width, "blob " + std::to_string(n) + " of " + std::to_string(count));
  }
}

}  // namespace
}  // namespace ws
