/*
 * Gives a UI test its own scene on a hand-driven clock, and resets the time, input, tween and
 * screen state that lives outside the scene. Nothing moves until Frame runs. The finger helpers
 * post their event and then run a frame, so the scene has stepped with it before they return.
 */
#pragma once
// A scene with a phone-sized screen, a canvas helper and scripted fingers.
#include <gtest/gtest.h>

#include <string>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace ws::testing {

// The defaults give a centred 100 by 100 rect. Designated initialisers must name the fields in
// this order. The size is a sizeDelta: between stretched anchors it is added to the anchored span,
// so -40 across 1080 gives 1040.
struct RectDef {
  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  Vector2 pivot{0.5f};
  Vector2 position{0};
  Vector2 size{100, 100};
};

class UiTest : public ::testing::Test {
 public:
  void SetUp() override {
    Time::Reset();
    Input::Reset();
    TweenManager::Instance().KillAll();
    Screen::SetSize(1080, 2340);
    events = &scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  }
  // Runs before the members are destroyed, so no tween is left to work on objects of a scene that
  // is gone.
  void TearDown() override {
    Input::Reset();
    TweenManager::Instance().KillAll();
    Screen::SetSize(540, 1170);
  }

  SceneObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    SceneObject& o = scene.CreateObject(name);
    RectTransform::Of(o);
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  SceneObject& MakeRect(const std::string& name, SceneObject& parent, const RectDef& d) {
    SceneObject& o = scene.CreateObject(name, &parent.transform());
    RectTransform& rt = RectTransform::Of(o);
    rt.anchorMin = d.anchorMin;
    rt.anchorMax = d.anchorMax;
    rt.pivot = d.pivot;
    rt.anchoredPosition = d.position;
    rt.sizeDelta = d.size;
    return o;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame(kDt);
      clock.Advance(kDt);
      scene.Step(kDt);
    }
  }
  void Down(Vector2 p) {
    Input::FingerDown(0, p);
    Frame();
  }
  // Moves the finger to `to` in `steps` frames.
  void MoveTo(Vector2 from, Vector2 to, int steps) {
    // Starts at 1, so the start point is not sent again and the last step lands on the target:
    // four steps go to 1/4, 1/2, 3/4 and 1.
    for (int k = 1; k <= steps; ++k) {
      Input::FingerMove(0, from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
      Frame();
    }
  }
  void Up(Vector2 p) {
    Input::FingerUp(0, p);
    Frame();
  }
  void Tap(Vector2 p) {
    Down(p);
    Up(p);
  }

  static constexpr float kDt = 1.0f / 60.0f;
  // Declared before the scene, which is constructed with it and must be destroyed first.
  ManualClock clock;
  Scene scene{clock};
  EventSystem* events = nullptr;
};

inline void ExpectRectNear(const Rect& r, const Rect& want, float eps = 0.01f) {
  EXPECT_NEAR(r.x, want.x, eps);
  EXPECT_NEAR(r.y, want.y, eps);
  EXPECT_NEAR(r.width, want.width, eps);
  EXPECT_NEAR(r.height, want.height, eps);
}

}  // namespace ws::testing
