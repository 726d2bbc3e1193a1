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
#include "platform/DataFolderLock.h"
#include "platform/SqliteStoredSettings.h"
#include "platform/WindowClient.h"

namespace ws {

class OpenALAudioBackend;

class RunRecorder;

class GameHost final : public WindowClient {
 public:
  // Exit statuses a run adds to 0 (done), 1 (a failed run), 2 (refused
  // arguments or input), 3 (no display) and 4 (no OpenGL).
  static constexpr int kFolderInUseStatus = 5;
  static constexpr int kProgressLostStatus = 6;
  // The one line said when another copy of the game holds `folder`.
  static std::string FolderInUseLine(const std::string& folder);

  explicit GameHost(AppOptions options);
  ~GameHost() override;

  // Opens the data folder (held against other copies of the game for the
  // whole run) and the settings, and builds the scene; false with a log line
  // when the data folder is unusable. When another copy holds the folder it
  // says so in one line and touches nothing: headless it returns false, in a
  // window the window shows that line instead of the game; refused() is true.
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
  // Start() found the data folder in use by another copy.
  bool refused() const { return refused_; }
  // The quit's save could not write the run's progress (said in one line).
  bool progressLost() const { return progressLost_; }

  // The window sets how a screenshot is taken; headless there is none.
  void SetScreenshotter(std::function<bool(const std::string&)> s) override { screenshotter_ = std::move(s); }
  void SetPresenter(std::function<void()> p) override { presenter_ = std::move(p); }
  void SetCoverPresenter(std::function<void()> show) override { coverPresenter_ = std::move(show); }
  // Pause and quit notices go to `recorder` too (nullptr: none).
  void SetRecorder(RunRecorder* recorder) { recorder_ = recorder; }
  // Writes the window as a PNG; false when there is no window.
  bool TakeScreenshot(const std::string& path) { return screenshotter_ && screenshotter_(path); }

 private:
  AppOptions options_;
  std::unique_ptr<Clock> clock_;
  ManualClock* manual_ = nullptr;
  DataFolderLock folderLock_;
  std::unique_ptr<SqliteStoredSettings> settings_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<ReviewService> review_;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<Scene> scene_;
  // The sound device, opening on a thread while the first frame is made.
  std::future<std::unique_ptr<OpenALAudioBackend>> soundDevice_;
  int framesStepped_ = 0;
  bool quit_ = false;
  bool refused_ = false;
  bool progressLost_ = false;
  std::function<bool(const std::string&)> screenshotter_;
  std::function<void()> presenter_;
  std::function<void()> coverPresenter_;
  RunRecorder* recorder_ = nullptr;
};

}  // namespace ws
