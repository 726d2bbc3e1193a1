#pragma once
// Plays a recording back and checks it frame by frame. A game run is driven
// from here (Run): touches go to Input, pause and quit to the host, each
// recorded frame is stepped with its own length. A built-in player's run
// drives itself; the replayer, as the FrameDriver's observer, then feeds the
// recorded touches in its place (Input ignores the player's own) and checks
// each frame the player steps. The first frame whose state differs from the
// recording is reported once, naming the part that differs.
#include <optional>
#include <string>

#include "app/RunRecording.h"
#include "app/StateDigest.h"
#include "engine/FrameObserver.h"

namespace ws {

class GameHost;

class RunReplayer final : public FrameObserver {
 public:
  explicit RunReplayer(const RunRecording& recording);
  ~RunReplayer() override;
  RunReplayer(const RunReplayer&) = delete;
  RunReplayer& operator=(const RunReplayer&) = delete;

  // Plays every entry against `host` (started already), then quits it.
  void Run(GameHost& host);
  // Plays the entries up to the next recorded frame and steps that frame (a
  // page plays one per animation frame); false, with nothing stepped, once the
  // recording is over or the state has differed.
  bool Step(GameHost& host);

  // Prints each frame's hashes as it is stepped, the recording's own line
  // for it, on standard output.
  void PrintFrames() { printFrames_ = true; }

  void BeforeFrame(Scene& scene, float dt) override;
  void AfterFrame(Scene& scene) override;

  // After the run: compares the end hashes and the frame count, prints
  // {"hashes": ...} and, when the replay differs, one line {"replayDiffers":
  // {"frame": n, "part": ..., "why": ...}}. True when it matched throughout.
  bool Finish(const Scene* scene, const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());

 private:
  void Apply(const RecordedEntry& entry);
  void Differs(int frame, const std::string& part, const std::string& why);

  const RunRecording& recording_;
  StateDigest digest_;
  GameHost* host_ = nullptr;
  size_t cursor_ = 0;
  int frames_ = 0;
  float dt_ = 0;
  std::optional<StateParts> expected_;
  bool differs_ = false;
  bool printFrames_ = false;
  nlohmann::ordered_json difference_;
};

}  // namespace ws
