/*
 * Plays recorded entries into a run and compares the state after its frames with the recorded one.
 * Step applies what precedes a frame line and runs the frame; the observer calls then take that
 * line from the shared cursor and check the hashes. A run that steps its own frames uses the
 * observer calls alone. Finish compares the end hashes and gives the verdict.
 */
#include "app/RunReplayer.h"

#include <fmt/format.h>

#include <cstdio>

#include "app/GameHost.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace ws {

namespace {
bool IsFrame(const RecordedEntry& e) { return e.kind == RecordedEntry::Kind::Frame; }
}  // namespace

RunReplayer::RunReplayer(const RunRecording& recording) : recording_(recording) {
  FrameDriver::SetObserver(this);
  Input::SetReplaying(true);
}

RunReplayer::~RunReplayer() {
  FrameDriver::SetObserver(nullptr);
  Input::SetReplaying(false);
}

// Only the first difference is kept, since later frames go on from a state that already differs.
void RunReplayer::Differs(int frame, const std::string& part, const std::string& why) {
  if (differs_) return;
  differs_ = true;
  difference_ = {{"frame", frame}, {"part", part}, {"why", why}};
  log::error("replay: the state first differs at frame {} ({}): {}", frame, part, why);
}

// host_ is null unless Step drives the run; pauses and quits then have nowhere to go, while
// touches still reach Input.
void RunReplayer::Apply(const RecordedEntry& e) {
  switch (e.kind) {
    case RecordedEntry::Kind::Touch: Input::Replay(e.touch); break;
    case RecordedEntry::Kind::Pause:
      if (host_) host_->scene().SendApplicationPause(e.paused);
      break;
    case RecordedEntry::Kind::Quit:
      if (host_) host_->Quit();
      break;
    case RecordedEntry::Kind::Frame: break;
  }
}

bool RunReplayer::Step(GameHost& host) {
  host_ = &host;
  const auto& entries = recording_.entries;
  while (cursor_ < entries.size() && !differs_ && !IsFrame(entries[cursor_])) Apply(entries[cursor_++]);
  // Entries after the last frame, such as a quit, have been applied by now.
  if (cursor_ >= entries.size() || differs_) return false;
  // The cursor stays on the frame line here; BeforeFrame moves past it.
  host.Frame(entries[cursor_].dt);
  return true;
}

void RunReplayer::Run(GameHost& host) {
  while (Step(host)) {
  }
  host.Quit();
  host_ = nullptr;
}

void RunReplayer::BeforeFrame(Scene&, float dt) {
  dt_ = dt;
  const auto& entries = recording_.entries;
  // Cleared first, so that after either early exit below AfterFrame has nothing to compare.
  expected_.reset();
  while (cursor_ < entries.size() && !IsFrame(entries[cursor_])) Apply(entries[cursor_++]);
  if (cursor_ >= entries.size()) {
    Differs(frames_, "frames", "the replay steps more frames than the recording's " + std::to_string(frames_));
    return;
  }
  const auto& f = entries[cursor_++];
  if (f.dt != dt)
    return Differs(frames_, "dt", fmt::format("the frame lasts {} s, recorded {} s", dt, f.dt));
  expected_ = f.state;
}

void RunReplayer::AfterFrame(Scene& scene) {
  // Once a difference is known no more states are compared, and hashes are taken only for
  // printing.
  const bool checked = expected_ && !differs_;
  if (checked || printFrames_) {
    const StateParts now = digest_.Frame(scene);
    if (printFrames_) {
      std::string line;
      RunRecording::AppendFrame(line, frames_, dt_, now);
      std::printf("%s", line.c_str());
    }
    if (const std::string part = checked ? now.FirstDifference(*expected_) : ""; !part.empty())
      Differs(frames_, part, "recorded " + expected_->Joined() + ", replayed " + now.Joined());
  }
  // Counts unchecked frames too, as Finish sets this number against the recorded one.
  ++frames_;
}

bool RunReplayer::Finish(const Scene* scene, const nlohmann::ordered_json& extra) {
  nlohmann::ordered_json end = digest_.End(scene);
  for (const auto& [key, value] : extra.items()) end[key] = value;
  end["frames"] = frames_;
  const auto& entries = recording_.entries;
  while (cursor_ < entries.size() && !IsFrame(entries[cursor_])) ++cursor_;  // a trailing quit
  // A frame line still left means the run ended early. If an earlier difference stopped it, this
  // call changes nothing.
  if (cursor_ < entries.size())
    Differs(frames_, "frames", "the replay stopped after " + std::to_string(frames_) + " frames; the recording goes on");
  // Goes through the recorded keys only, so a key that just the replay has is no difference.
  for (const auto& [key, value] : recording_.end.items())
    if (!end.contains(key) || end[key] != value)
      Differs(frames_, key, "at the end, recorded " + value.dump() + ", replayed " +
                                (end.contains(key) ? end[key].dump() : std::string("nothing")));
  std::printf("%s\n", nlohmann::ordered_json{{"hashes", end}}.dump().c_str());
  if (differs_) std::printf("%s\n", nlohmann::ordered_json{{"replayDiffers", difference_}}.dump().c_str());
  std::fflush(stdout);
  return !differs_;
}

}  // namespace ws
