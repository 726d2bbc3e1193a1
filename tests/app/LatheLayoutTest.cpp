#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameHost.h"
#include "economy/CashInfoView.h"
#include "economy/LevelCompletedUIView.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "progress/UserData.h"
#include "woodturning/Chisel.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningEvaluateStep.h"

namespace ws {
namespace {

struct Shape {
  int width, height;
};

// The lathe of --play turning in a window of the shape, on a data folder of its own.
class LatheLayoutTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("woodshop-layout-" + std::to_string(getpid()) + "-" + std::to_string(GetParam().width));
    std::filesystem::remove_all(dir);
    options.headless = true;
    options.play = "turning";
    options.dataDir = dir.string();
    Screen::SetSize(GetParam().width, GetParam().height);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Screen::SetSize(540, 1170);
  }

  std::filesystem::path dir;
  AppOptions options;
};

// The lathe's controls, with an advert banner showing, at phone, landscape and
// square window shapes: each lies on screen, none covers another, and each
// is a finger's size.
TEST_P(LatheLayoutTest, ControlsShowWholeAndApartWithABannerShowing) {
  const Shape shape = GetParam();
  GameHost host(options);
  ASSERT_TRUE(host.Start());
  for (int i = 0; i < 60 * 20 && SafeArea::reservedBottomPixels <= 0; ++i) host.Frame(1.0f / 60.0f);
  ASSERT_GT(SafeArea::reservedBottomPixels, 0) << "the banner came up";
  host.Frame(1.0f / 60.0f);

  const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
  std::vector<std::pair<std::string, Rect>> rects;
  for (const char* name : {"buttonReset", "buttonDone", "cashInfoView", "textTitle", "chiselBar", "bannerAdaptive"}) {
    SceneObject* o = host.scene().Find(name);
    ASSERT_TRUE(o && o->activeInHierarchy()) << name;
    rects.emplace_back(name, RectTransform::Of(*o).screenRect());
  }
  for (const auto& [name, r] : rects) {
    EXPECT_GE(r.x, screen.x - 0.5f) << name;
    EXPECT_GE(r.y, screen.y - 0.5f) << name;
    EXPECT_LE(r.x + r.width, screen.width + 0.5f) << name;
    EXPECT_LE(r.y + r.height, screen.height + 0.5f) << name;
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const Rect& a = rects[i].second;
      const Rect& b = rects[j].second;
      const bool apart = a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f ||
                         a.y + a.height <= b.y + 0.5f || b.y + b.height <= a.y + 0.5f;
      EXPECT_TRUE(apart) << rects[i].first << " and " << rects[j].first << " overlap";
    }
  // A finger's size in a landscape window too: near what the same screen turned upright gives.
  const float upright = std::min(std::min(shape.width, shape.height) / 1080.0f,
                                 std::max(shape.width, shape.height) / 2340.0f);
  for (const auto& [name, built] : {std::pair{"buttonReset", 140.0f}, std::pair{"buttonDone", 140.0f},
                                    std::pair{"chiselBar", 260.0f}})
    EXPECT_GE(RectTransform::Of(*host.scene().Find(name)).screenRect().height, 0.68f * built * upright) << name;

  // The coin icon stays in its pill, and with the number in the pill's middle, whatever the coins.
  SceneObject* pill = host.scene().Find("cashInfoView");
  SceneObject* coin = host.scene().Find("Coin");
  ASSERT_TRUE(pill && coin);
  for (int money : {0, 9999999, 42}) {
    SCOPED_TRACE(money);
    UserData::current->money = money;
    CashInfoView::Current()->UpdateCash();
    const Rect p = RectTransform::Of(*pill).screenRect();
    const Rect c = RectTransform::Of(*coin).screenRect();
    EXPECT_GE(c.x, p.x);
    EXPECT_LE(c.x + c.width, p.x + p.width);
    const Rect n = RectTransform::Of(*host.scene().Find("textCash")).screenRect();
    EXPECT_NEAR(0.5f * (c.x + n.x + n.width), p.center().x, 0.05f * p.width) << "the coin and number centred";
  }
  host.Quit();
}

// The lowest screen point of every mesh under `o`, pixels from the bottom.
float LowestOnScreen(const SceneObject& o, const Camera& camera) {
  float lowest = 1e9f;
  for (const MeshFilter* f : o.GetComponentsInChildren<MeshFilter>())
    if (f->mesh) {
      const Matrix4x4 toWorld = f->transform().localToWorldMatrix();
      for (const Vector3& v : f->mesh->vertices)
        lowest = std::min(lowest, camera.WorldToScreenPoint(Vector3(toWorld * Vector4(v, 1))).y);
    }
  return lowest;
}

// The chisel, with a banner showing: at rest and pulled down as far as it goes
// it never pokes out below its row, and on a phone it stays wholly above it
// (squarer windows leave no room for it between the log and the row: there it
// rests with its tip clear below the log); the machine's bodies stand behind
// it wherever it goes, as the bed does.
TEST_P(LatheLayoutTest, TheChiselStaysAboveItsRowAndInFrontOfTheMachine) {
  const Shape shape = GetParam();
  GameHost host(options);
  ASSERT_TRUE(host.Start());
  for (int i = 0; i < 60 * 20 && SafeArea::reservedBottomPixels <= 0; ++i) host.Frame(1.0f / 60.0f);
  ASSERT_GT(SafeArea::reservedBottomPixels, 0) << "the banner came up";
  for (int i = 0; i < 3; ++i) host.Frame(1.0f / 60.0f);
  Chisel* chisel = host.scene().FindObjectOfType<Chisel>();
  const Camera* camera = host.scene().FindObjectOfType<Camera>();
  ASSERT_TRUE(chisel && camera);
  const Rect row = RectTransform::Of(*host.scene().Find("chiselBar")).screenRect();
  const bool phone = shape.height > 2 * shape.width;
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const float lowest = LowestOnScreen(chisel->sceneObject(), *camera);
    EXPECT_GE(lowest, row.y - 0.5f) << "the handle pokes out below the row";
    if (phone) EXPECT_GE(lowest, row.y + row.height - 0.5f) << "behind the row";
    const float tip = chisel->transform().position().y + 3.0f;
    EXPECT_LT(tip, -1.8f - 0.3f) << "the tip rests clear below the fresh log";
  };
  check("at rest");
  const Vector2 start(shape.width * 0.5f, shape.height * 0.3f);
  const Vector2 corner(0, 0);
  Input::FingerDown(0, start);
  host.Frame(1.0f / 60.0f);
  for (int i = 1; i <= 30; ++i) {
    Input::FingerMove(0, start + (corner - start) * (i / 30.0f));
    host.Frame(1.0f / 60.0f);
  }
  check("pulled down and left");
  Input::FingerUp(0, corner);
  host.Frame(1.0f / 60.0f);

  float chiselFront = -1e9f;
  for (const Renderer* r : chisel->sceneObject().GetComponentsInChildren<Renderer>())
    if (r->GetMesh()) chiselFront = std::max(chiselFront, r->bounds().Max().z);
  for (const char* part : {"Headstock", "Tailstock", "Bed"}) {
    SceneObject* o = host.scene().Find(part);
    ASSERT_TRUE(o) << part;
    // The bodies within the chisel's reach, not the centres at the axis that meet the log's ends.
    float front = 1e9f;
    const Matrix4x4 toWorld = o->transform().localToWorldMatrix();
    for (const Vector3& v : o->GetComponent<MeshFilter>()->mesh->vertices)
      if (std::abs(v.y) > 0.6f && std::abs(v.x) < 4.7f) front = std::min(front, (toWorld * Vector4(v, 1)).z);
    EXPECT_GT(front, chiselFront) << part << " stands in front of the chisel";
  }
  host.Quit();
}

// At the level's end the stars come on screen whole, clear of the coin counter
// and of the card, whatever the window's shape.
// The stars and the piece clear of the card: above it upright, beside it in a
// landscape window, where the card and its buttons keep a finger's size.
TEST_P(LatheLayoutTest, LevelEndStarsShowWholeAndClearOfTheCoinsAndTheCard) {
  const Shape shape = GetParam();
  GameHost host(options);
  ASSERT_TRUE(host.Start());
  for (int i = 0; i < 30; ++i) host.Frame(1.0f / 60.0f);
  SceneObject* done = host.scene().Find("buttonDone");
  ASSERT_TRUE(done && done->GetComponent<Button>());
  done->GetComponent<Button>()->Press();
  auto shown = [&] {
    SceneObject* screen = host.scene().Find("LevelCompletedUI");
    return screen && screen->activeInHierarchy();
  };
  for (int i = 0; i < 60 * 8 && !shown(); ++i) host.Frame(1.0f / 60.0f);
  ASSERT_TRUE(shown()) << "the level ended";
  for (int i = 0; i < 60; ++i) host.Frame(1.0f / 60.0f);

  const Rect coins = RectTransform::Of(*host.scene().Find("cashInfoView")).screenRect();
  const Rect card = RectTransform::Of(*host.scene().Find("card")).screenRect();
  auto apart = [](const Rect& a, const Rect& b) {
    return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f || a.y + a.height <= b.y + 0.5f ||
           b.y + b.height <= a.y + 0.5f;
  };
  const float upright = std::min(std::min(shape.width, shape.height) / 1080.0f,
                                 std::max(shape.width, shape.height) / 2340.0f);
  auto* view = host.scene().FindObjectOfType<WoodturningEvaluateStep>()->levelCompleteView.Get();
  ASSERT_TRUE(view && view->buttonKeep && view->buttonClaimX3);
  for (Button* button : {view->buttonKeep.Get(), view->buttonClaimX3.Get()})
    EXPECT_GE(RectTransform::Of(button->sceneObject()).screenRect().height, 0.68f * 176 * upright)
        << button->sceneObject().name << " is a finger's size";
  SceneObject* group = host.scene().Find("glowStars");
  ASSERT_TRUE(group);
  ASSERT_EQ(group->transform().childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Rect r = RectTransform::Of(group->transform().GetChild(i)->sceneObject()).screenRect();
    EXPECT_GE(r.x, -0.5f);
    EXPECT_GE(r.y, -0.5f);
    EXPECT_LE(r.x + r.width, shape.width + 0.5f);
    EXPECT_LE(r.y + r.height, shape.height + 0.5f);
    EXPECT_TRUE(apart(r, card)) << "clear of the card";
    EXPECT_LE(r.y + r.height, coins.y + 0.5f) << "below the coin counter";
  }
  // The piece stands whole between the card and the stars.
  auto* wood = host.scene().FindObjectOfType<WoodShapeController>();
  auto* camera = host.scene().FindObjectOfType<WoodturningEvaluateStep>()->levelCompleteView->camera.Get();
  ASSERT_TRUE(wood && camera);
  const Bounds b = wood->GetComponent<MeshRenderer>()->bounds();
  const float pieceTop = camera->WorldToScreenPoint({b.center.x, b.Max().y, b.center.z}).y;
  const float pieceBottom = camera->WorldToScreenPoint({b.center.x, b.Min().y, b.center.z}).y;
  const float pieceLeft = camera->WorldToScreenPoint({b.Min().x, b.center.y, b.center.z}).x;
  const float pieceRight = camera->WorldToScreenPoint({b.Max().x, b.center.y, b.center.z}).x;
  const Rect piece{pieceLeft, pieceBottom, pieceRight - pieceLeft, pieceTop - pieceBottom};
  EXPECT_TRUE(apart(piece, card)) << "the card hides none of the piece";
  EXPECT_GE(pieceBottom, 0) << "the piece stands whole on the screen";
  float starsBottom = static_cast<float>(shape.height);
  for (int i = 0; i < 3; ++i)
    starsBottom = std::min(starsBottom, RectTransform::Of(group->transform().GetChild(i)->sceneObject()).screenRect().y);
  EXPECT_LE(pieceTop, starsBottom) << "the stars hide none of the piece";
  host.Quit();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LatheLayoutTest,
                         ::testing::Values(Shape{540, 1170}, Shape{1170, 540}, Shape{800, 800}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace ws
