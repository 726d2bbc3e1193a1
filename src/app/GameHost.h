#pragma once
// Owns one run of the game: the clock, the stored settings, the scene and
// its content, and the app lifecycle (pause, quit) that reaches the scene.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "engine/Clock.h"
#include "engine/Handle.h"
#include "engine/Browser.h"
#include "engine/Haptics.h"
#include "engine/ReviewService.h"
#include "engine/Scene.h"
#include "engine/StoredSettings.h"
#include "platform/WindowClient.h"

namespace ws {

class OpenALAudioBackend;

class RunRecorder;

class GameHost final : public WindowClient {
 public:
  explicit GameHost(AppOptions options);
  ~GameHost() override;

  // Opens the data folder and settings and builds the scene; false with a
  // log line when the data folder is unusable.
  bool Start() override;
  // One frame of `dt` seconds: this frame's touches, then the scene.
  void Frame(float dt) override;
  // The app went to the background (true) or came back (false).
  void Pause(bool paused) override;
  // The window lost the focus: the save sequence alone.
  void FocusLost() override;
  // Closes the top popup; nothing without one.
  void Back() override;
  // Scrolls the scroll view under the pointer.
  void Scroll(Vector2 screen, Vector2 delta) override;
  // The quit path: the save sequence runs once.
  void Quit() override;

  // The state dump (userData, settings, time, level, ...).
  nlohmann::ordered_json DumpState() const;

  const AppOptions& options() const { return options_; }
  Scene& scene() { return *scene_; }
  // False until Start() has built the scene.
  bool started() const { return scene_ != nullptr; }
  // The clock that frames advance (headless runs), or nullptr.
  ManualClock* manualClock() { return manual_; }
  bool quitting() const override { return quit_; }

  // The window sets how a screenshot is taken; headless there is none.
  void SetScreenshotter(std::function<bool(const std::string&)> s) override { screenshotter_ = std::move(s); }
  void SetPresenter(std::function<void()> p) override { presenter_ = std::move(p); }
  // Pause and quit notices go to `recorder` too (nullptr: none).
  void SetRecorder(RunRecorder* recorder) { recorder_ = recorder; }
  // Writes the window as a PNG; false when there is no window.
  bool TakeScreenshot(const std::string& path) { return screenshotter_ && screenshotter_(path); }

 private:
  AppOptions options_;
  std::unique_ptr<Clock> clock_;
  ManualClock* manual_ = nullptr;
  std::unique_ptr<StoredSettings> settings_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<ReviewService> review_;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<Scene> scene_;
  // The sound device, opening on a thread while the first frame is made.
  std::future<std::unique_ptr<OpenALAudioBackend>> soundDevice_;
  int framesStepped_ = 0;
  bool quit_ = false;
  std::function<bool(const std::string&)> screenshotter_;
  std::function<void()> presenter_;
  RunRecorder* recorder_ = nullptr;
};

}  // namespace ws
