// SDL pointer events as the game's fingers, without a window: the y flip,
// the high-DPI scale and the finger ids.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/Input.h"
#include "platform/WindowInput.h"

namespace ws {
namespace {

// A 100 x 200 window on a 2x screen.
const WindowMetrics kRetina{.windowWidth = 100, .windowHeight = 200, .drawableWidth = 200, .drawableHeight = 400};

// SDL_Event is a union, so only the member that belongs to the type is filled: motion for moves,
// button for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class WindowInputTest : public ::testing::Test {
 protected:
  // Input is static and shared by the tests, so touches left by one would show up in the next.
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  const Touch* TouchOf(int fingerId) {
    for (const Touch& t : Input::touches())
      if (t.fingerId == fingerId) return &t;
    return nullptr;
  }
  WindowInput input;
};

TEST(WindowInputCoordinates, FlipYAndScaleToTheFramebuffer) {
  struct Case {
    int x, y;
    Vector2 expected;
  };
  // A mouse position means the middle of its pixel. For (50, 100), x is 50.5 * 2 = 101 and y is
  // 400 - 100.5 * 2 = 199.
  for (const Case& c : {Case{0, 0, {1, 399}}, Case{99, 199, {199, 1}}, Case{50, 100, {101, 199}},
                        Case{-20, 500, {0, 0}}}) {  // off the window: kept on the glass
    const Vector2 p = WindowInput::MouseToScreen(c.x, c.y, kRetina);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
  }
  // Fractions need no half pixel: 0.25 * 200 = 50 and (1 - 0.25) * 400 = 300.
  const Vector2 t = WindowInput::TouchToScreen(0.25f, 0.25f, kRetina);
  EXPECT_FLOAT_EQ(t.x, 50);
  EXPECT_FLOAT_EQ(t.y, 300);
}

// Each event is followed by BeginFrame, after which the touch list shows its effect.
TEST_F(WindowInputTest, MouseDragIsFingerZero) {
  input.Handle(Mouse(SDL_MOUSEMOTION, 5, 5), kRetina);  // hovering is not a touch
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(Input::touchCount(), 0);

  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), kRetina);
  Input::BeginFrame(1 / 60.f);
  ASSERT_NE(TouchOf(0), nullptr);
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Began);
  // 400 - 20.5 * 2 = 359, counted up from the bottom edge.
  EXPECT_FLOAT_EQ(TouchOf(0)->position.y, 359);

  input.Handle(Mouse(SDL_MOUSEMOTION, 30, 20), kRetina);
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(TouchOf(0)->position.x, 61);

  input.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 20), kRetina);
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);
}

TEST_F(WindowInputTest, TouchesTakeTheLowestFreeIdsAndFocusLossCancels) {
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), kRetina);
  input.Handle(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f), kRetina);
  input.Handle(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f), kRetina);
  Input::BeginFrame(1 / 60.f);
  ASSERT_NE(TouchOf(1), nullptr) << "id 0 belongs to the mouse";
  ASSERT_NE(TouchOf(2), nullptr);
  EXPECT_FLOAT_EQ(TouchOf(1)->position.x, 100);

  input.Handle(Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f), kRetina);
  // Two frames pass so that the lifted touch can be reported as ended and then leave the list,
  // which frees id 1.
  Input::BeginFrame(1 / 60.f);
  Input::BeginFrame(1 / 60.f);
  input.Handle(Finger(SDL_FINGERDOWN, 99, 0.9f, 0.9f), kRetina);
  Input::BeginFrame(1 / 60.f);
  ASSERT_NE(TouchOf(1), nullptr) << "a lifted finger's id is free again";
  // 0.9 * 200 = 180, where the lifted finger was at 100, so this is the new touch under the old
  // id.
  EXPECT_FLOAT_EQ(TouchOf(1)->position.x, 180);

  input.CancelAll();
  Input::BeginFrame(1 / 60.f);
  for (const Touch& t : Input::touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
  // Cancelled touches are reported for one frame and are gone in the next.
  Input::BeginFrame(1 / 60.f);
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace ws
