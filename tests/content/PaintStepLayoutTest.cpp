// The paint steps at window shapes of every kind: the upright piece stands
// whole between the top controls and the bars, and the screens' labels are
// drawn no smaller than on the portrait phone window.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>

#include "content/finishing/FinishingPlayLevel.h"
#include "content/finishing/FinishingPlayScene.h"
#include "content/art/GameAssets.h"
#include "content/finishing/PaintStepLayout.h"
#include "content/finishing/PaintStepScreens.h"
#include "content/finishing/SprayStepScene.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "paint/PaintPass.h"
#include "progress/ItemDataCollection.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "woodturning/WoodShapeController.h"

namespace ws {
namespace {

struct Step {
  const char* name;
  const char* screen;
  FinishingStepFactory make;
};
const Step kSteps[] = {{"Spray", "WoodturningSprayUI", &SprayStepScene::Build},
                       {"Pattern", "WoodturningPatternUI", &PaintStepScreens::Pattern},
                       {"Decal", "WoodturningDecalUI", &PaintStepScreens::Decal}};

struct Shape {
  int width, height;
  float banner;  // pixels the advert banner holds along the bottom
};
// Phones both ways up, a square window, a wide desktop one, and a small phone.
const Shape kShapes[] = {{540, 1170, 0},  {540, 1170, 85}, {1170, 540, 80}, {800, 800, 120},
                         {1920, 1080, 90}, {360, 780, 60}};

void PrintTo(const Step& step, std::ostream* os) { *os << step.name; }
void PrintTo(const Shape& shape, std::ostream* os) {
  *os << shape.width << "x" << shape.height << " banner " << shape.banner;
}

// A step played alone on a window of the shape, its screen showing.
class PaintStepScene {
 protected:
  void Build(const Step& step, const Shape& shape) {
    ProcessState::Reset();
    StoredSettings::SetCurrent(&settings_);
    Screen::SetSize(shape.width, shape.height);
    SafeArea::reservedBottomPixels = shape.banner;
    GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
    PaintPass::RegisterShaders();
    scene_ = std::make_unique<Scene>(clock_);
    UserData::Load(true);
    scene_->CreateObject("ItemDataCollectionProxy").AddComponent<ItemDataCollectionProxy>().itemDataCollection =
        std::make_shared<ItemDataCollection>(
            ItemDataCollection::Load(std::string(WOODSHOP_ASSETS_DIR) + "/catalogue.json", GameAssets::Instance()));
    level_ = FinishingPlayScene::Build(*scene_, {.assetsDir = WOODSHOP_ASSETS_DIR, .screenName = step.screen}, step.make);
    ASSERT_TRUE(level_);
    // The spray step's introduction, a screen's pause, the piece's glide.
    Frames(150);
    layout_ = scene_->FindObjectOfType<PaintStepLayout>();
    ASSERT_TRUE(layout_);
    ASSERT_TRUE(layout_->sceneObject().activeInHierarchy()) << "the step's screen shows";
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) FrameDriver::Step(*scene_, &clock_, 1.0f / 60.0f);
  }
  ~PaintStepScene() {
    scene_.reset();
    SafeArea::reservedBottomPixels = 0;
    Screen::SetSize(540, 1170);
    StoredSettings::SetCurrent(nullptr);
  }

  MemoryStoredSettings settings_;
  ManualClock clock_;
  std::unique_ptr<Scene> scene_;
  FinishingPlayLevel* level_ = nullptr;
  PaintStepLayout* layout_ = nullptr;
};

class PaintStepLayoutTest : public PaintStepScene, public ::testing::TestWithParam<std::tuple<Step, Shape>> {
 protected:
  void SetUp() override { Build(std::get<0>(GetParam()), std::get<1>(GetParam())); }
};

class SprayOnShapeTest : public PaintStepScene, public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override { Build(kSteps[0], GetParam()); }
};

TEST_P(PaintStepLayoutTest, ThePieceStandsWholeBetweenTheTopControlsAndTheBars) {
  const Camera& camera = *scene_->FindObjectOfType<Camera>();
  const WoodShapeController& wood = *level_->wood;
  const Mesh& mesh = *wood.GetComponent<MeshFilter>()->mesh;
  ASSERT_FALSE(mesh.vertices.empty());
  Vector2 lo(1e9f), hi(-1e9f);
  for (const Vector3& v : mesh.vertices) {
    const Vector3 s = camera.WorldToScreenPoint(wood.transform().TransformPoint(v));
    lo = glm::min(lo, Vector2(s));
    hi = glm::max(hi, Vector2(s));
  }
  const Rect view = camera.pixelRect();
  EXPECT_GE(lo.x, view.x);
  EXPECT_LE(hi.x, view.x + view.width);
  EXPECT_GE(lo.y, view.y) << "above the banner";
  for (const Handle<RectTransform>& c : layout_->topControls)
    EXPECT_LE(hi.y, c->screenRect().y) << "below " << c->sceneObject().name;
  for (const Handle<RectTransform>& b : layout_->bars) {
    const Rect r = b->screenRect();
    if (layout_->arrangement() == PaintStepLayout::Arrangement::Beside)
      EXPECT_LE(hi.x, r.x) << "left of " << b->sceneObject().name;
    else
      EXPECT_GE(lo.y, r.y + r.height) << "above " << b->sceneObject().name;
  }
  EXPECT_GT(hi.y - lo.y, 0.3f * view.height) << "and not lost in the view";
}

// The can sprays the piece where it stands, at its size there: a finger held
// beside the piece (further out than the aiming surface stands proud of the
// wood, 0.35 beyond the widest radius) sprays nothing, and one stroking across
// its middle paints it.
TEST_P(SprayOnShapeTest, TheAimingSurfaceStandsWhereThePieceDoes) {
  const Camera& camera = *scene_->FindObjectOfType<Camera>();
  const Transform& piece = level_->wood->transform();
  const Vector2 middle(camera.WorldToScreenPoint(piece.position()));
  // One unit of the piece's own, across the screen.
  const Vector2 unit = Vector2(camera.WorldToScreenPoint(piece.position() + Vector3(piece.lossyScale().x, 0, 0))) - middle;
  const auto painted = [&] {
    const auto px = level_->targetPaintTexture->Pixels();
    return std::count_if(px.begin(), px.end(), [](const Color32& c) { return c.a > 0; });
  };
  const Vector2 beside = middle + unit * 2.1f;
  Input::FingerDown(0, beside);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    Input::FingerMove(0, beside + Vector2(0, static_cast<float>(i % 2)));
    Frames(1);
  }
  EXPECT_EQ(painted(), 0) << "beside the piece";
  // Onto the piece, and rubbing there while the can flies over from its rest.
  for (int i = 1; i <= 80; ++i) {
    Input::FingerMove(0, glm::mix(beside, middle - unit, std::min(1.0f, 0.05f * static_cast<float>(i))) +
                             Vector2(0, static_cast<float>(i % 2)));
    Frames(1);
  }
  Input::FingerUp(0, middle - unit);
  Frames(1);
  EXPECT_GT(painted(), 1000) << "across it";
}

// Half a pixel a canvas unit, as on the 540 x 1170 phone, on every window
// with room for the layout at that size (the small phone has none).
TEST_P(PaintStepLayoutTest, LabelsAreDrawnAtLeastAtThePortraitSize) {
  const Shape shape = std::get<1>(GetParam());
  const float least = shape.width >= 540 ? 0.5f : 360.0f / 1080;
  int labels = 0;
  for (const Text* t : layout_->sceneObject().GetComponentsInChildren<Text>(false)) {
    const RectTransform& r = RectTransform::Of(const_cast<SceneObject&>(t->sceneObject()));
    if (!(r.rect().height > 0)) continue;
    ++labels;
    EXPECT_GE(r.screenRect().height / r.rect().height, least - 1e-3f) << t->sceneObject().name << " '" << t->text << "'";
  }
  EXPECT_GT(labels, 2) << "reset, done and the bars' labels";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Step, Shape>>& info) {
  const Step& step = std::get<0>(info.param);
  const Shape& shape = std::get<1>(info.param);
  return std::string(step.name) + "_" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + "_banner" +
         std::to_string(static_cast<int>(shape.banner));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PaintStepLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kSteps), ::testing::ValuesIn(kShapes)), CaseName);
INSTANTIATE_TEST_SUITE_P(Shapes, SprayOnShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return CaseName({{kSteps[0], info.param}, info.index});
                         });

}  // namespace
}  // namespace ws
