/*
 * Drives the spray-paint step in a built scene with simulated fingers and checks its layout, its
 * two brushes, its reset and the mesh used for aiming. The fixture sets up settings, assets and
 * shaders, then the user record and catalogue, and last the level, from which it takes the step
 * and the view. A test puts touches into Input, steps frames so that they take effect, and reads
 * the paint back from the alpha of the step's texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "content/finishing/FinishingPlayLevel.h"
#include "content/finishing/FinishingPlayScene.h"
#include "content/art/GameAssets.h"
#include "content/finishing/SprayStepScene.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/RenderTexture.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "paint/PaintPass.h"
#include "paint/Painter.h"
#include "progress/ItemDataCollection.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "woodturning/ButtonSpraySwitch.h"
#include "level/ColorPainter.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSprayPaintStep.h"
#include "woodturning/WoodturningSprayUIView.h"

namespace ws {
namespace {

// The spray step on a cut piece, with the shipped catalogue and a fresh record.
class SprayStepSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessState::Reset();
    // The global setting holds a plain pointer to this fixture's member, so TearDown has to put
    // null back before the fixture goes.
    StoredSettings::SetCurrent(&settings_);
    Screen::SetSize(540, 1170);
    GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
    PaintPass::RegisterShaders();
    scene_ = std::make_unique<Scene>(clock_);
    UserData::Load(true);
    scene_->CreateObject("ItemDataCollectionProxy").AddComponent<ItemDataCollectionProxy>().itemDataCollection =
        std::make_shared<ItemDataCollection>(
            ItemDataCollection::Load(std::string(WOODSHOP_ASSETS_DIR) + "/catalogue.json", GameAssets::Instance()));
    level_ = FinishingPlayScene::Build(*scene_, {.assetsDir = WOODSHOP_ASSETS_DIR, .screenName = "WoodturningSprayUI"},
                                       &SprayStepScene::Build);
    ASSERT_TRUE(level_);
    step_ = dynamic_cast<WoodturningSprayPaintStep*>(level_->step.Get());
    ASSERT_TRUE(step_);
    view_ = scene_->FindObjectOfType<WoodturningSprayUIView>(true);
    ASSERT_TRUE(view_);
    // At 60 frames a second this is 1.25 seconds.
    Frames(75);  // the introduction
  }
  void TearDown() override {
    // The scene goes first, so objects destroyed with it still find the settings in place.
    scene_.reset();
    StoredSettings::SetCurrent(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) FrameDriver::Step(*scene_, &clock_, 1.0f / 60.0f);
  }
  // Share of the paint texture's texels that carry paint.
  float PaintedShare() const {
    // A texel with the faintest trace of paint counts in full, so this measures area and not
    // strength: 64 painted texels out of 512 give 0.125.
    const auto px = step_->mainTexture->Pixels();
    return static_cast<float>(std::count_if(px.begin(), px.end(), [](const Color32& c) { return c.a > 0; })) /
           static_cast<float>(px.size());
  }
  // A stroke down the middle of the screen, `frames` long.
  void Stroke(int frames) {
    Input::FingerDown(0, {270, 700});
    // The press gets a frame of its own, so it is seen before the first move.
    Frames(1);
    for (int i = 0; i < frames; ++i) {
      // The finger zigzags between x 264 and 276 and drops 8 pixels a frame; 30 frames take it
      // from y 700 to 468.
      Input::FingerMove(0, {270.0f + (i % 2 ? 6.0f : -6.0f), 700.0f - 8.0f * static_cast<float>(i)});
      Frames(1);
    }
    Input::FingerUp(0, {270, 400});
    Frames(1);
  }

  MemoryStoredSettings settings_;
  ManualClock clock_;
  std::unique_ptr<Scene> scene_;
  FinishingPlayLevel* level_ = nullptr;
  WoodturningSprayPaintStep* step_ = nullptr;
  WoodturningSprayUIView* view_ = nullptr;
};

TEST_F(SprayStepSceneTest, PieceStandsUprightInFrontAndTheBarIsLaidOutInTwoRows) {
  Transform& wood = step_->woodShapeController->transform();
  EXPECT_NEAR(glm::length(wood.localPosition - step_->targetPosition), 0, 1e-3f);
  // The absolute value accepts either end of the piece on top.
  EXPECT_GT(std::abs(wood.right().y), 0.99f) << "the piece's axis points up";
  EXPECT_FALSE(step_->isUsingFinger);
  EXPECT_TRUE(step_->sprayPainter->sceneObject().activeSelf());

  const ItemDataCollection& catalogue = *ItemDataCollection::Instance();
  const int g = static_cast<int>(catalogue.itemDataColorGradients.size());
  const int c = static_cast<int>(catalogue.itemDataColors.size());
  ASSERT_EQ(static_cast<int>(view_->colorBar.startButtons.size()), g + c) << "copies appended after the start buttons";
  auto pos = [&](int k) { return RectTransform::Of(view_->colorBar.startButtons[k]->sceneObject()).anchoredPosition; };
  const float step = view_->colorBar.cellSize + view_->colorBar.spacing;
  EXPECT_FLOAT_EQ(pos(0).y, view_->colorBar.positionY2) << "gradients in the lower row";
  EXPECT_FLOAT_EQ(pos(g).y, view_->colorBar.positionY1) << "the first colours above them";
  // The first g buttons are gradients and the next g are the colours above them, so the paired
  // columns start at index 2g. With g = 4, buttons 8 and 9 share the fifth column, one step to the
  // right of button 3.
  EXPECT_FLOAT_EQ(pos(g + g).x, pos(g - 1).x + step) << "then two colours a column";
  EXPECT_FLOAT_EQ(pos(g + g + 1).x, pos(g + g).x);
  EXPECT_FLOAT_EQ(pos(g + g + 1).y, view_->colorBar.positionY2);
  // The c - g colours left after those above the gradients go two to a column, and the + 1 rounds
  // an odd one up. With g = 4 and c = 11 that is 4 + 8 / 2 = 8 columns.
  const int columns = g + (c - g + 1) / 2;
  // Padding counts on both sides, while the gaps are one fewer than the columns.
  EXPECT_FLOAT_EQ(view_->colorBar.content->sizeDelta.x,
                  2 * view_->colorBar.paddingLeft + view_->colorBar.cellSize * columns + view_->colorBar.spacing * (columns - 1));
}

// The resting can shows whole on every window shape: its foot clears the bar,
// the mode switch and a banner, and its nozzle stays on screen.
TEST_F(SprayStepSceneTest, TheRestingCanStandsClearOfTheControlsOnEveryWindowShape) {
  const RectTransform& bar = RectTransform::Of(view_->sceneObject());
  const RectTransform& modeSwitch = RectTransform::Of(step_->buttonSwitch->sceneObject());
  const Camera& camera = *step_->cameraGame;
  for (const auto [w, h, banner] : {std::tuple{540, 1170, 0.0f}, std::tuple{540, 1170, 150.0f},
                                    std::tuple{1170, 540, 90.0f}, std::tuple{800, 800, 120.0f}}) {
    Screen::SetSize(w, h);
    SafeArea::reservedBottomPixels = banner;
    // The new size and banner need frames to reach the layout before positions are read.
    Frames(2);
    for (const SceneObject* rest : {step_->painterStartPointLeft.Get(), step_->painterStartPointRight.Get()}) {
      const Transform& t = rest->transform();
      const Vector3 nozzle = camera.WorldToScreenPoint(t.position());
      // The foot is given in the start point's own space, so it follows the way the can is turned
      // before being projected to the screen.
      const Vector3 foot = camera.WorldToScreenPoint(t.TransformPoint({0, -1.62f, -0.22f}));
      float floor = banner;
      for (const RectTransform* control : {&bar, &modeSwitch}) {
        const Rect r = control->screenRect();
        // A control matters only if the foot stands within its width. Over a 150-pixel banner, a
        // bar whose top is at 350 raises the floor to 350, while a switch off to the side leaves
        // it as it is.
        if (foot.x >= r.x && foot.x <= r.x + r.width) floor = std::max(floor, r.y + r.height);
      }
      SCOPED_TRACE(testing::Message() << w << "x" << h << " banner " << banner << " " << rest->name);
      // Two pixels of slack are allowed.
      EXPECT_GE(foot.y, floor - 2) << "the foot clears what lies under it";
      EXPECT_LT(nozzle.y, static_cast<float>(h));
      EXPECT_GT(nozzle.x, 0.0f);
      EXPECT_LT(nozzle.x, static_cast<float>(w));
    }
  }
  // The reserved height is a static value, so it is put back to zero for the tests that run
  // afterwards.
  SafeArea::reservedBottomPixels = 0;
}

TEST_F(SprayStepSceneTest, FirstChoiceGoesToBothBrushesWithoutBuyingALockedItem) {
  const int coins = UserData::current->money;
  ASSERT_TRUE(view_->selectedButton);
  const ButtonUnlockBase& seventh = *view_->colorBar.startButtons[WoodturningSprayUIView::kFirstSelection];
  // Whether this button is unlocked depends on the catalogue, so both outcomes are covered: it is
  // the selection itself, or an unlocked button takes its place.
  if (seventh.IsUnlocked()) {
    EXPECT_EQ(view_->selectedButton.Get(), &seventh);
  } else {
    EXPECT_TRUE(view_->selectedButton->IsUnlocked());
    EXPECT_EQ(UserData::current->money, coins);
  }
  EXPECT_TRUE(step_->sprayPainter->isReady);
  EXPECT_TRUE(step_->fingerPainter->colorBrushGradient.has_value())
      << "the first unlocked button is a gradient";
}

// The switch reads as the action a tap takes, not as the mode in force.
TEST_F(SprayStepSceneTest, TheModeSwitchNamesTheModeATapSwitchesTo) {
  auto shownLabel = [&] {
    std::string shown;
    for (Text* t : step_->buttonSwitch->sceneObject().GetComponentsInChildren<Text>(false))
      if (t->isActiveAndEnabled()) shown += t->text;
    return shown;
  };
  ASSERT_FALSE(step_->isUsingFinger);
  EXPECT_EQ(shownLabel(), "USE FINGER") << "the can sprays; a tap takes the finger";
  step_->SwitchMode();
  EXPECT_EQ(shownLabel(), "USE CAN");
  step_->SwitchMode();
  EXPECT_EQ(shownLabel(), "USE FINGER");
}

TEST_F(SprayStepSceneTest, CanAndFingerBothPaintAndResetClearsAll) {
  EXPECT_EQ(PaintedShare(), 0.0f);
  Stroke(30);
  const float can = PaintedShare();
  EXPECT_GT(can, 0.01f) << "the can painted the piece";
  // The can's paint is cleared first, so what is measured after the next stroke comes from the
  // finger alone.
  step_->ResetState();
  EXPECT_EQ(PaintedShare(), 0.0f);

  step_->SwitchMode();
  EXPECT_TRUE(step_->isUsingFinger);
  EXPECT_FALSE(step_->sprayPainter->sceneObject().activeSelf());
  Stroke(30);
  EXPECT_GT(PaintedShare(), 0.005f) << "the finger painted the piece";

  step_->End();
  EXPECT_TRUE(step_->isCompleted);
  const auto a = step_->mainTexture->Pixels(), b = step_->cachedTexture->Pixels();
  // With both end iterators given, textures of different sizes compare as unequal.
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end(),
                         [](const Color32& x, const Color32& y) { return x == y; }))
      << "the end snapshots the paint";
}

TEST_F(SprayStepSceneTest, AStrokeBesideThePieceSpraysNothingUntilItReachesIt) {
  // On a screen 540 wide, x 20 is close to the left edge, well away from the piece in the middle.
  Input::FingerDown(0, {20, 700});
  Frames(3);
  EXPECT_FALSE(step_->isSpraying);
  EXPECT_EQ(PaintedShare(), 0.0f);
  Input::FingerMove(0, {270, 700});
  Frames(1);
  EXPECT_TRUE(step_->isSpraying);
  // Back at the starting position, yet the outcome differs: having reached the piece once, the
  // stroke goes on spraying until the finger lifts.
  Input::FingerMove(0, {20, 700});
  Frames(2);
  EXPECT_TRUE(step_->isSpraying) << "it sprays on from behind the edge until the finger lifts";
  Input::FingerUp(0, {20, 700});
  Frames(1);
  EXPECT_FALSE(step_->isSpraying);
  EXPECT_FALSE(step_->sprayPainter->isPainting);
}

TEST_F(SprayStepSceneTest, AimingMeshHasHalfRingsAndEndDiscs) {
  Mesh mesh;
  const std::vector<Vector2> profile = {{-3, 1}, {-1, 1.2f}, {0, 0.5f}, {1, 1.2f}, {3, 1}};
  step_->BuildMeshForRaycast(profile, mesh);
  // Five profile points with 10 vertices each make 50, and two end discs with a centre and 19 rim
  // vertices make 40, so 90 in all.
  EXPECT_EQ(mesh.VertexCount(), 5 * 10 + 2 * (1 + 19));
  // Four gaps of 9 quads give 72 triangles and two discs of 18 give 36; 108 triangles take 324
  // indices.
  EXPECT_EQ(mesh.triangles.size(), 3u * (4 * 9 * 2 + 2 * 18));
  float top = 0;
  // The profile runs along x, so the distance in y and z is the radius around the piece's axis.
  for (const Vector3& v : mesh.vertices) top = std::max(top, std::hypot(v.y, v.z));
  EXPECT_NEAR(top, 1.2f + 0.35f, 1e-3f) << "it stands 0.35 proud of the wood";
  for (int i = 0; i < 5 * 10; ++i) EXPECT_GE(mesh.vertices[i].y, -1e-5f) << "the rings go half way round";

  const std::vector<Vector2> single = {{0, 1}};
  // The mesh filled above is passed in again, so a profile too short to span a surface must also
  // clear what was there.
  step_->BuildMeshForRaycast(single, mesh);
  EXPECT_EQ(mesh.VertexCount(), 0);
}

TEST(SprayPlaneTest, ParallelRayGivesItsOrigin) {
  const Plane plane{{0, 0, -1}, -1};
  // The plane is where -z - 1 = 0, that is z = -1, which lies 19 ahead of a ray starting at z =
  // -20.
  EXPECT_FLOAT_EQ(plane.Raycast({.origin = {0, 0, -20}, .direction = {0, 0, 1}}), 19);
  // This ray never changes its z and so never meets the plane; a distance of 0 leaves the caller
  // at the ray's origin.
  EXPECT_FLOAT_EQ(plane.Raycast({.origin = {0, 0, -20}, .direction = {1, 0, 0}}), 0);
}

}  // namespace
}  // namespace ws
