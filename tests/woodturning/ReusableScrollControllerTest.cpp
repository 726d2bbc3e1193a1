/*
 * Drives a scroll grid through a long list and checks that a fixed set of views is moved and
 * refilled instead of growing. The fixture builds canvas, viewport, content and a sample element,
 * wires the two callbacks, then calls Initialize and SetCount in that order. From then on
 * fillElement records in shown which item each view was last given, and the test compares that
 * with the place where the view stands.
 */
#include "woodturning/ReusableScrollController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

namespace ws {
namespace {

// A 400-unit-high viewport over a grid of 500 items in 4 columns of 100 x 100 views.
class ReusableScrollControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    RectTransform::Of(canvasObject);
    canvasObject.AddComponent<Canvas>();
    SceneObject& viewport = scene.CreateObject("viewport", &canvasObject.transform());
    RectTransform::Of(viewport).sizeDelta = {450, 400};
    SceneObject& content = scene.CreateObject("content", &viewport.transform());
    RectTransform::Of(content).sizeDelta = {450, 0};
    SceneObject& sample = scene.CreateObject("element", &content.transform());
    RectTransform::Of(sample).sizeDelta = {100, 100};
    grid = &viewport.AddComponent<ReusableScrollController>();
    grid->viewport = &RectTransform::Of(viewport);
    grid->content = &RectTransform::Of(content);
    grid->elementSample = &RectTransform::Of(sample);
    grid->copyElement = [this](RectTransform& parent) -> RectTransform& {
      RectTransform& r = RectTransform::Of(scene.CreateObject("element", &parent.transform()));
      r.sizeDelta = {100, 100};
      return r;
    };
    grid->fillElement = [this](RectTransform& view, int index) { shown[&view] = index; };
    grid->Initialize();
    // Seeds the record with view k on item k, so views that are never refilled still have an entry
    // to compare.
    for (size_t k = 0; k < grid->elementRectTransforms.size(); ++k)
      shown[grid->elementRectTransforms[k].Get()] = static_cast<int>(k);
    grid->SetCount(500);
  }
  // Scrolls to `y`, one row's worth at a time as a finger would.
  void ScrollTo(float y) {
    float at = grid->content->anchoredPosition.y;
    while (std::abs(y - at) > 0.5f) {
      // A step is at most 55 units, half the 110 pitch of a row, and each gets its own frame, so
      // no row is jumped over. The clamp makes the last step land on y itself.
      at += std::clamp(y - at, -55.0f, 55.0f);
      grid->content->anchoredPosition.y = at;
      scene.Step(1 / 60.0f);
    }
  }
  // Row of the content each view is placed on.
  int RowOf(const RectTransform& view) const {
    // Content runs downwards, so y falls by 110 (100 of view, 10 of gap) per row; rounding absorbs
    // float error.
    return static_cast<int>(std::lround((grid->offset.y - view.anchoredPosition.y) / 110));
  }

  ManualClock clock;
  Scene scene{clock};
  ReusableScrollController* grid = nullptr;
  std::map<RectTransform*, int> shown;
};

TEST_F(ReusableScrollControllerTest, FiveHundredItemsScrollWithTheSameFewViews) {
  EXPECT_EQ(grid->elementRow, 4) << "(400 + 10) / 110 rows cover the view, plus one";
  EXPECT_EQ(grid->row, 126);
  EXPECT_FLOAT_EQ(grid->content->sizeDelta.y, 40 + 126 * 100 + 125 * 10 + 40);
  const size_t views = grid->elementRectTransforms.size();
  ASSERT_EQ(views, 16u);
  for (float y : {2000.0f, 13000.0f, 600.0f, 0.0f, 9000.0f}) {
    SCOPED_TRACE(y);
    ScrollTo(y);
    EXPECT_EQ(grid->elementRectTransforms.size(), views);
    EXPECT_EQ(grid->content->transform().childCount(), static_cast<int>(views));
    // Every view shows the item of the place it stands on, and the rows in view are covered.
    const int first = grid->prevDiv;
    // For y = 2000 this is 1970 / 110 = 17.9, so row 17; at y = 0 the quotient is negative and is
    // held at 0.
    EXPECT_EQ(first, std::max(0, static_cast<int>(std::floor((y - 40 + 10) / 110)))) << "the first row in view";
    std::map<int, int> perRow;
    for (auto& view : grid->elementRectTransforms) {
      const int r = RowOf(*view);
      const int column = static_cast<int>(std::lround((view->anchoredPosition.x - grid->offset.x) / 110));
      EXPECT_EQ(shown[view.Get()], column + r * 4);
      ++perRow[r];
    }
    // A row without views reads as 0 from the map and fails here.
    for (int r = std::max(first, 0); r < std::max(first, 0) + 3; ++r) EXPECT_EQ(perRow[r], 4) << "row " << r;
  }
}

}  // namespace
}  // namespace ws
