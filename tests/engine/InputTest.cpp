/*
 * Feeds finger events into the input state and checks the phase each frame reports. Events take
 * effect at the next BeginFrame, and a finished touch stays readable for one frame before it is
 * dropped. The state is static, so the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"

namespace ws {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  TouchPhase Phase() { return Input::GetTouch(0).phase; }
};

TEST_F(InputTest, DragHasEveryPhase) {
  Input::FingerDown(0, {10, 10});
  Input::BeginFrame(1 / 60.f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  Input::FingerMove(0, {20, 10});
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(Phase(), TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
  // No move came in since the last frame, so the finger counts as resting.
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(Phase(), TouchPhase::Stationary);
  Input::FingerUp(0, {20, 10});
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameStillBeginsThenEnds) {
  Input::FingerDown(3, {5, 5});
  // Both events arrive before one frame, yet Ended is held back to the next, so code waiting for
  // Began does not miss a quick tap.
  Input::FingerUp(3, {5, 5});
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, CancelReportsCanceled) {
  Input::FingerDown(0, {1, 1});
  Input::BeginFrame(0);
  Input::FingerCancel(0);
  Input::BeginFrame(0);
  EXPECT_EQ(Phase(), TouchPhase::Canceled);
}

}  // namespace
}  // namespace ws
