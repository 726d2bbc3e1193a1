#pragma once
// A window client around a small test scene, and the offscreen run that
// falls back to Xvfb when the offscreen driver cannot make a GL context.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "platform/OffscreenRun.h"
#include "platform/WindowClient.h"

namespace ws::testing {

class SceneClient final : public WindowClient {
 public:
  std::function<void(Scene&)> build;
  // Before each frame's step; `frame` counts from 1.
  std::function<void(Scene&, int frame)> onFrame;
  int frames = 0;
  int quitCount = 0;
  std::vector<bool> pauses;
  std::function<bool(const std::string&)> screenshotter;

  bool Start() override {
    Time::Reset();
    Input::Reset();
    scene = std::make_unique<Scene>(clock);
    if (build) build(*scene);
    return true;
  }
  void Frame(float dt) override {
    ++frames;
    if (onFrame) onFrame(*scene, frames);
    Input::BeginFrame(dt);
    clock.Advance(dt);
    scene->Step(dt);
  }
  void Pause(bool paused) override { pauses.push_back(paused); }
  void FocusLost() override { ++focusLosses; }
  void Back() override { ++backs; }
  void Scroll(Vector2, Vector2 delta) override { scrolls.push_back(delta); }
  int focusLosses = 0;
  int backs = 0;
  std::vector<Vector2> scrolls;
  void Quit() override {
    ++quitCount;
    quit_ = true;
  }
  bool quitting() const override { return quit_; }
  void SetScreenshotter(std::function<bool(const std::string&)> s) override { screenshotter = std::move(s); }
  void SetPresenter(std::function<void()>) override {}

  ManualClock clock;
  std::unique_ptr<Scene> scene;

 private:
  bool quit_ = false;
};

// Objects of the test scenes.
std::shared_ptr<Mesh> MakeQuad(float width, float height);
std::shared_ptr<Mesh> MakeSphere(float radius, int segments);
std::shared_ptr<Texture2D> MakeSolidTexture(Color32 c, int w = 4, int h = 4);
// A perspective camera at z = -5 looking along +z, 60 degrees, with `background`.
SceneObject& AddCamera(Scene& scene, Color background);
MeshRenderer& AddMesh(Scene& scene, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                      Vector3 position);

class WindowSmokeTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 120, kHeight = 200;
  void TearDown() override {
    Screen::SetSize(540, 1170);
    SortingLayer::SetLayers({"Default"});
  }
  // Runs the client offscreen for `frames` frames. Returns false when this
  // process cannot make a GL context: the test has then been run again under
  // Xvfb (its result recorded here), or failed.
  bool Run(SceneClient& client, int frames, OffscreenFrame& out);
  // Runs the current test again under xvfb-run and records its result here.
  void DelegateToXvfb();
};

// Channel distance between two colours (largest of r, g, b).
int Diff(Color32 a, Color32 b);

}  // namespace ws::testing
