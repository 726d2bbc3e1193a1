/*
 * Writes a run's recording line by line from the frame observer's callbacks. The constructor puts
 * the header in first; BeforeFrame then adds the touches and AfterFrame the frame line, so a touch
 * stands ahead of the frame it lands in. Finish must come before Close, which prints the end
 * hashes and decides whether the file gets its name.
 */
#include "app/RunRecorder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace ws {
namespace {

// The process id keeps the path the same within a run, so Close can name the file the constructor
// opened.
std::string FailedPath() {
  return (std::filesystem::temp_directory_path() / ("woodshop-failed-" + std::to_string(::getpid()) + ".wsrec")).string();
}

}  // namespace

RunRecorder::RunRecorder(const nlohmann::ordered_json& header, std::string recordPath)
    : recordPath_(std::move(recordPath)) {
  file_.Open(recordPath_.empty() ? FailedPath() : recordPath_,
             recordPath_.empty() ? RecordingFile::Keep::IfFinished : RecordingFile::Keep::Always);
  RunRecording::AppendHeader(file_.buffer(), header);
  file_.Wrote();
  FrameDriver::SetObserver(this);
}

RunRecorder::~RunRecorder() { FrameDriver::SetObserver(nullptr); }

void RunRecorder::BeforeFrame(Scene&, float dt) {
  for (const FingerEvent& e : Input::FedThisFrame()) RunRecording::AppendTouch(file_.buffer(), e);
  dt_ = dt;
}

void RunRecorder::AfterFrame(Scene& scene) {
  // Marks where this frame's line begins. It must be printed before Wrote, which may empty the
  // buffer.
  const size_t start = file_.buffer().size();
  RunRecording::AppendFrame(file_.buffer(), frames_++, dt_, digest_.Frame(scene));
  if (printFrames_) std::printf("%s", file_.buffer().c_str() + start);
  file_.Wrote();
}

void RunRecorder::NotePause(bool paused) { RunRecording::AppendPause(file_.buffer(), paused); }

void RunRecorder::NoteQuit() { RunRecording::AppendQuit(file_.buffer()); }

void RunRecorder::Finish(const Scene* scene, const nlohmann::ordered_json& extra) {
  end_ = digest_.End(scene);
  for (const auto& [key, value] : extra.items()) end_[key] = value;
  // Set after the extra keys so that none of them can replace the count Load checks.
  end_["frames"] = frames_;
  RunRecording::AppendEnd(file_.buffer(), end_);
}

void RunRecorder::Close(int status) {
  if (!recordPath_.empty()) {
    std::printf("%s\n", nlohmann::ordered_json{{"hashes", end_}}.dump().c_str());
    std::fflush(stdout);
    if (file_.Finish()) log::info("recording: {} frames written to {}", frames_, recordPath_);
  } else if (status != 0) {
    if (file_.Finish()) log::error("the failed run's recording, for the bug report: {}", FailedPath());
  }
}

}  // namespace ws
