#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/StagedEntrance.h"

namespace ws::testing {
namespace {

class StagedEntranceTest : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    SceneObject& canvas = MakeCanvas("Canvas");
    for (int i = 0; i < 3; ++i) {
      SceneObject& o = MakeRect("row" + std::to_string(i), canvas, {.position = {0, 100.0f * i}});
      rows.push_back({&RectTransform::Of(o), &o.AddComponent<CanvasGroup>()});
    }
    entrance.liftDistance = 40;
    entrance.liftDuration = 0.5f;
    entrance.liftDelayInterval = 0.25f;
    entrance.liftEase = Ease::Linear;
    entrance.SetRows(rows);
  }
  float Y(int i) const { return rows[static_cast<size_t>(i)].rect->anchoredPosition.y; }
  float Alpha(int i) const { return rows[static_cast<size_t>(i)].group->alpha; }

  std::vector<StagedEntrance::Row> rows;
  StagedEntrance entrance;
};

TEST_F(StagedEntranceTest, RowsRiseAndFadeInOneAfterAnother) {
  int done = 0;
  entrance.Play([&] { ++done; });
  // At once every row waits below its place, transparent.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(Y(i), 100.0f * i - 40);
    EXPECT_FLOAT_EQ(Alpha(i), 0);
  }
  Frame(21);  // 0.35 s: the first row is on its way, the second has just set off, the third waits
  EXPECT_GT(Y(0), -40 + 20);
  EXPECT_LT(Y(0), 0);
  EXPECT_GT(Alpha(0), Alpha(1));
  EXPECT_FLOAT_EQ(Y(2), 200 - 40);
  EXPECT_FLOAT_EQ(Alpha(2), 0);
  EXPECT_EQ(done, 0);
  Frame(30);  // 0.85 s: the first two are in place, the last still moving
  EXPECT_FLOAT_EQ(Y(0), 0);
  EXPECT_FLOAT_EQ(Y(1), 100);
  EXPECT_LT(Y(2), 200);
  EXPECT_EQ(done, 0);
  Frame(20);  // past 1.0 s: the last row has landed, which ends the entrance, once
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(Y(i), 100.0f * i);
    EXPECT_FLOAT_EQ(Alpha(i), 1);
  }
  EXPECT_EQ(done, 1);
  Frame(30);
  EXPECT_EQ(done, 1);
}

TEST_F(StagedEntranceTest, PlayedAgainMidwayItStartsFromTheSamePlaces) {
  int done = 0;
  entrance.Play([&] { ++done; });
  Frame(20);
  entrance.Play([&] { done += 10; });
  Frame(90);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Y(i), 100.0f * i);
  // The first entrance's end was dropped with its tweens.
  EXPECT_EQ(done, 10);
}

TEST_F(StagedEntranceTest, LongerIntervalsMakeLaterRowsSlowerAndNoRowsNeverEnd) {
  entrance.liftDelayInterval = 0;
  entrance.liftDurationInterval = 0.5f;
  EXPECT_FLOAT_EQ(entrance.DurationOf(2), 1.5f);
  int done = 0;
  entrance.Play([&] { ++done; });
  Frame(31);
  EXPECT_FLOAT_EQ(Y(0), 0);
  EXPECT_LT(Y(2), 200);
  Frame(62);
  EXPECT_EQ(done, 1);
  // With no rows there is no last move to end it (a blocker over it stays).
  StagedEntrance empty;
  empty.Play([&] { ++done; });
  Frame(120);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace ws::testing
