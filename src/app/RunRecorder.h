#pragma once
// Records a run while it plays: every touch fed to Input (from the window, a
// script or a built-in player, they all go through Input) with the frame it
// lands in, the pause and quit notices, and the state's fingerprint after
// every frame, each written to the file as it happens (RecordingFile).
// Installed as the FrameDriver's observer for its lifetime.
#include <string>

#include "app/RecordingFile.h"
#include "app/RunRecording.h"
#include "app/StateDigest.h"
#include "engine/FrameObserver.h"

namespace ws {

class RunRecorder final : public FrameObserver {
 public:
  // `header` is the recording's first line (see RunRecording). It is
  // written to `recordPath` (--record), or without one to a temporary file
  // that only a failed run keeps (see Close).
  RunRecorder(const nlohmann::ordered_json& header, std::string recordPath);
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Each frame's line goes to standard output too, as the file has it (a
  // page's console, where the file is not at hand).
  void PrintFrames() { printFrames_ = true; }

  void BeforeFrame(Scene& scene, float dt) override;
  void AfterFrame(Scene& scene) override;
  // The app went to the background (true) or came back; the quit notice.
  void NotePause(bool paused);
  void NoteQuit();

  // Takes the end hashes of `scene` (nullptr when the run's scene is gone),
  // with the keys of `extra` (what else the run gave, as hashes) added.
  void Finish(const Scene* scene, const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());
  // After Finish: with --record, prints the end hashes as one line
  // {"hashes": ...} on standard output and completes the file there;
  // without, a failed run (`status` not 0) still leaves its recording in the
  // temporary folder for the bug report and says where in the log.
  void Close(int status);
  int frames() const { return frames_; }

 private:
  std::string recordPath_;
  RecordingFile file_;
  StateDigest digest_;
  nlohmann::ordered_json end_;
  float dt_ = 0;
  int frames_ = 0;
  bool printFrames_ = false;
};

}  // namespace ws
