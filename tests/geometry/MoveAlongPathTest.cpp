/*
 * Walks a point along a polyline and checks what each Move reports and leaves behind.
 * SetAsStartPoint puts the walker on the first segment and has to come before Move; calling it
 * again restarts the walk. Move returns the distance really covered, which is less than asked once
 * the path runs out. The public fields are read after each step to follow the walker's state.
 */
#include "geometry/MoveAlongPath.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

class MoveAlongPathTest : public ::testing::Test {
 protected:
  // An L: 3 units right, then 4 up.
  MoveAlongPath walker{{{0, 0}, {3, 0}, {3, 4}}};
  void SetUp() override { walker.SetAsStartPoint(); }
};

TEST_F(MoveAlongPathTest, StartsOnTheFirstSegment) {
  EXPECT_EQ(walker.currentPosition, Vector2(0, 0));
  EXPECT_EQ(walker.endPoint, Vector2(3, 0));
  EXPECT_EQ(walker.currentDirection, Vector2(1, 0));
  // Counts what is left of the current segment, not of the whole path, which is 7 long.
  EXPECT_FLOAT_EQ(walker.remainingLength, 3.0f);
  EXPECT_EQ(walker.pointCount, 3);
  EXPECT_FALSE(walker.isCompleted);
}

TEST_F(MoveAlongPathTest, ExactRemainingLengthEndsOnTheSegmentEnd) {
  EXPECT_FLOAT_EQ(walker.Move(3.0f), 3.0f);
  EXPECT_EQ(walker.currentPosition, Vector2(3, 0));
  // The index moves on only when there is distance left to spend, so landing exactly on a corner
  // stays on the old segment.
  EXPECT_EQ(walker.currentIndex, 0);
  EXPECT_FLOAT_EQ(walker.remainingLength, 0.0f);
}

TEST_F(MoveAlongPathTest, CrossesIntoTheNextSegment) {
  EXPECT_FLOAT_EQ(walker.Move(1.0f), 1.0f);
  // Two units finish the first segment and the other two carry over into the second, ending at (3,
  // 2).
  EXPECT_FLOAT_EQ(walker.Move(4.0f), 4.0f);
  EXPECT_EQ(walker.currentIndex, 1);
  EXPECT_EQ(walker.currentDirection, Vector2(0, 1));
  EXPECT_FLOAT_EQ(walker.currentPosition.x, 3.0f);
  EXPECT_FLOAT_EQ(walker.currentPosition.y, 2.0f);
  EXPECT_FLOAT_EQ(walker.currentLength, 2.0f);
  EXPECT_FLOAT_EQ(walker.remainingLength, 2.0f);
}

TEST_F(MoveAlongPathTest, StopsAtTheEndAndThenStaysPut) {
  walker.Move(5.0f);
  // Five of the seven units are already used, so only two can be covered.
  EXPECT_FLOAT_EQ(walker.Move(10.0f), 2.0f);
  EXPECT_TRUE(walker.isCompleted);
  EXPECT_EQ(walker.currentPosition, Vector2(3, 4));
  EXPECT_EQ(walker.Move(1.0f), 0.0f);
  EXPECT_EQ(walker.currentPosition, Vector2(3, 4));

  walker.SetAsStartPoint();  // restartable
  EXPECT_FALSE(walker.isCompleted);
  EXPECT_FLOAT_EQ(walker.Move(100.0f), 7.0f);
}

TEST(MoveAlongPath, SinglePointPathIsAlreadyComplete) {
  MoveAlongPath walker({{2, 2}});
  walker.SetAsStartPoint();
  EXPECT_TRUE(walker.isCompleted);
  EXPECT_EQ(walker.Move(1.0f), 0.0f);
  EXPECT_EQ(walker.currentPosition, Vector2(2, 2));
}

TEST(MoveAlongPath, MoveBeforeSetAsStartPointStaysPut) {
  MoveAlongPath walker({{1, 1}, {4, 1}});
  EXPECT_EQ(walker.Move(10.0f), 0.0f);
  EXPECT_FALSE(walker.isCompleted);
  // Until it is started the walker sits at the origin, not at the path's first point (1, 1).
  EXPECT_EQ(walker.currentPosition, Vector2(0, 0));
  walker.SetAsStartPoint();
  EXPECT_FLOAT_EQ(walker.Move(10.0f), 3.0f) << "works normally once started";
}

}  // namespace
}  // namespace ws
