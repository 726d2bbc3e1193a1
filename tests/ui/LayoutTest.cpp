#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/SafeArea.h"

namespace ws::testing {
namespace {

struct ScreenCase {
  const char* name;
  int width, height;
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

// Two portrait phones of different density and one landscape screen: the
// same layout must pin to the same edges, scaled by the canvas.
TEST_P(LayoutTest, AnchorsAndPivotsPlaceElementsOnAnyScreen) {
  const ScreenCase sc = GetParam();
  Screen::SetSize(sc.width, sc.height);
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& corner = MakeRect("corner", canvas, {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-20, -30}, .size = {200, 100}});
  SceneObject& bar = MakeRect("bar", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 50}, .size = {-40, 120}});
  SceneObject& badge = MakeRect("badge", corner, {.pivot = {0, 0}, .position = {10, 0}, .size = {50, 50}});
  SceneObject& half = MakeRect("half", bar, {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .size = {0, 0}});

  // Half-way match of width and height: the geometric mean of the two ratios.
  const float s = std::sqrt((sc.width / 1080.0f) * (sc.height / 2340.0f));
  const Canvas& c = *canvas.GetComponent<Canvas>();
  EXPECT_NEAR(c.scaleFactor(), s, 1e-4f);
  const Vector2 u(sc.width / s, sc.height / s);
  auto px = [&](Rect r) { return Rect{r.x * s, r.y * s, r.width * s, r.height * s}; };

  ExpectRectNear(RectTransform::Of(corner).screenRect(), px({u.x - 220, u.y - 130, 200, 100}), 0.05f);
  ExpectRectNear(RectTransform::Of(bar).screenRect(), px({20, 50, u.x - 40, 120}), 0.05f);
  ExpectRectNear(RectTransform::Of(badge).screenRect(), px({u.x - 110, u.y - 80, 50, 50}), 0.05f);
  ExpectRectNear(RectTransform::Of(half).screenRect(), px({20, 50, (u.x - 40) / 2, 120}), 0.05f);

  // Scale turns about the pivot and carries the children with it.
  corner.transform().localScale = Vector3(0.5f, 0.5f, 1);
  ExpectRectNear(RectTransform::Of(corner).screenRect(), px({u.x - 120, u.y - 80, 100, 50}), 0.05f);
  ExpectRectNear(RectTransform::Of(badge).screenRect(), px({u.x - 65, u.y - 55, 25, 25}), 0.05f);

  // And back: the scaled badge's top-right corner is (50, 50) in its own units.
  Vector2 local;
  ASSERT_TRUE(RectTransform::Of(badge).ScreenPointToLocal(Vector2(u.x - 40, u.y - 30) * s, local));
  EXPECT_NEAR(local.x, 50, 0.05f);
  EXPECT_NEAR(local.y, 50, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{"reference", 1080, 2340}, ScreenCase{"small", 540, 1170},
                                           ScreenCase{"tall", 1080, 1920}, ScreenCase{"landscape", 2340, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, MatchChoosesTheAxisTheCanvasScalesWith) {
  Screen::SetSize(720, 2340);
  SceneObject& canvas = MakeCanvas("Canvas");
  Canvas& c = *canvas.GetComponent<Canvas>();
  c.matchWidthOrHeight = 0;
  EXPECT_NEAR(c.scaleFactor(), 720.0f / 1080.0f, 1e-5f);
  c.matchWidthOrHeight = 1;
  EXPECT_NEAR(c.scaleFactor(), 1.0f, 1e-5f);
}

TEST_F(UiTest, SafeAreaFitsTheRectAndFollowsChanges) {
  Screen::SetSize(540, 1170);
  Screen::safeArea = {0, 40, 540, 1170 - 40 - 90};
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& safe = MakeRect("safe", canvas, {});
  safe.AddComponent<SafeArea>();
  SceneObject& top = MakeRect("top", safe, {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {200, 100}});

  ExpectRectNear(RectTransform::Of(safe).screenRect(), {0, 40, 540, 1040});
  EXPECT_NEAR(RectTransform::Of(top).screenRect().max().y, 1080, 0.01f);

  Screen::safeArea = {30, 0, 480, 1170};
  Frame();
  ExpectRectNear(RectTransform::Of(safe).screenRect(), {30, 0, 480, 1170});
  EXPECT_NEAR(RectTransform::Of(top).screenRect().max().y, 1170, 0.01f);
}

// Expand fits the whole upright layout; with a landscape height a wide window
// draws it larger, up to what the same window turned upright would.
TEST(ExpandScaleTest, ALandscapeWindowKeepsItsControlsNearTheirUprightSize) {
  struct Case {
    float width, height, landscapeHeight, scale;
  };
  for (const Case& c : {Case{540, 1170, 1500, 0.5f}, Case{1170, 540, 0, 540 / 2340.0f},
                        Case{1170, 540, 1500, 540 / 1500.0f}, Case{1170, 540, 900, 0.5f},
                        Case{800, 800, 1500, 800 / 2340.0f}, Case{801, 800, 1500, 800 / 2340.0f},
                        Case{2400, 540, 1500, 540 / 1500.0f}, Case{1920, 1080, 1500, 1080 / 1500.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.landscapeHeight);
    EXPECT_NEAR(Canvas::ExpandScale({1080, 2340}, c.landscapeHeight, c.width, c.height), c.scale, 1e-3f);
  }
}

}  // namespace
}  // namespace ws::testing
