#include "app/RunRecorder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace ws {

RunRecorder::RunRecorder(nlohmann::ordered_json header) {
  recording_.header = std::move(header);
  FrameDriver::SetObserver(this);
}

RunRecorder::~RunRecorder() { FrameDriver::SetObserver(nullptr); }

void RunRecorder::BeforeFrame(Scene&, float dt) {
  for (const FingerEvent& e : Input::FedThisFrame())
    recording_.entries.push_back(
        {{"touch", {static_cast<int>(e.kind), e.fingerId, e.position.x, e.position.y}}});
  dt_ = dt;
}

void RunRecorder::AfterFrame(Scene& scene) {
  recording_.entries.push_back({{"frame", frames_++}, {"dt", dt_}, {"state", digest_.Frame(scene).Joined()}});
}

void RunRecorder::NotePause(bool paused) { recording_.entries.push_back({{"pause", paused}}); }

void RunRecorder::NoteQuit() { recording_.entries.push_back({{"quit", true}}); }

void RunRecorder::Finish(const Scene* scene, const nlohmann::ordered_json& extra) {
  recording_.end = digest_.End(scene);
  for (const auto& [key, value] : extra.items()) recording_.end[key] = value;
  recording_.end["frames"] = frames_;
}

void RunRecorder::PrintHashes() const {
  std::printf("%s\n", nlohmann::ordered_json{{"hashes", recording_.end}}.dump().c_str());
  std::fflush(stdout);
}

bool RunRecorder::Write(const std::string& path) const {
  if (!recording_.Write(path)) return false;
  log::info("recording: {} frames written to {}", frames_, path);
  return true;
}

void RunRecorder::Close(int status, const std::string& recordPath) const {
  if (!recordPath.empty()) {
    PrintHashes();
    Write(recordPath);
  } else if (status != 0) {
    const auto path = std::filesystem::temp_directory_path() / ("woodshop-failed-" + std::to_string(::getpid()) + ".wsrec");
    if (Write(path.string())) log::error("the failed run's recording, for the bug report: {}", path.string());
  }
}

}  // namespace ws
