#include "economy/LevelCompletedUIView.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

TEST(LevelCompletedUIView, RewardTruncatesBeforeTripling) {
  struct Case {
    float accuracy, multiplier;
    int reward, tripled;
  };
  for (const Case c : {Case{33.3f, 3, 99, 297}, Case{100, 3, 300, 900}, Case{0, 3, 0, 0}, Case{50.0019f, 3, 150, 450},
                       Case{12.5f, 2.5f, 31, 93}}) {
    SCOPED_TRACE(c.accuracy);
    EXPECT_EQ(LevelCompletedUIView::RewardFor(c.accuracy, c.multiplier), c.reward);
    EXPECT_EQ(LevelCompletedUIView::RewardFor(c.accuracy, c.multiplier) * 3, c.tripled);
  }
}

TEST(LevelCompletedUIView, CountLastsThreeHundredthsOfTheScoreWithinOneAndTwoAndAHalfSeconds) {
  for (auto [accuracy, seconds] : {std::pair{0.0f, 1.0f}, {20.0f, 1.0f}, {50.0f, 1.5f}, {100.0f, 2.5f}, {90.0f, 2.5f}})
    EXPECT_FLOAT_EQ(LevelCompletedUIView::CountDuration(accuracy), seconds) << accuracy;
}

TEST(LevelCompletedUIView, PercentRoundsHalvesToTheEvenNeighbour) {
  for (auto [value, text] : {std::pair{12.5f, "12%"}, {13.5f, "14%"}, {72.5f, "72%"}, {73.5f, "74%"}, {0.4f, "0%"},
                             {99.6f, "100%"}})
    EXPECT_EQ(LevelCompletedUIView::PercentText(value), text) << value;
}

}  // namespace
}  // namespace ws
