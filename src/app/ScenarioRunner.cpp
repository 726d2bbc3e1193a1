/*
 * Plays a JSON script against a GameHost at a fixed 1/60 s a frame. LoadText checks the script's
 * outline and keeps its steps, so a load must succeed before Run or Advance has anything to play.
 * BeginStep turns a step into an immediate act, queued finger changes with frame counts, or a
 * condition on the dumped state. Advance drains the queue first, then settles the condition, then
 * begins the next step, so each step sees the game as the one before left it. The first failure
 * prints one JSON line and ends the script with status 1.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/GameHost.h"
#include "engine/BoundedFile.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ui/ScreenRegistry.h"
#include "engine/ui/EventSystem.h"
#include "util/JsonNesting.h"

namespace ws {
namespace {

// Also the shortest drag or move: passed to Touch it gives one frame, so at least one move is
// queued.
constexpr float kFrame = 1.0f / 60.0f;

// Rounded to the nearest frame but never below one: 0.5 s gives 30, and 0 gives 1, so a hold
// without seconds still lasts a frame.
int FramesFor(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds * 60.0f))); }

// Checks the shape only, not the range. ToPixels indexes its argument unchecked, so callers test
// it with this first.
bool IsPoint(const nlohmann::json& j) {
  return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
}

}  // namespace

bool ScenarioRunner::Load(const std::string& path, std::string& error) {
  std::string why;
  const auto text = BoundedFile::Read(path, kMaxScriptBytes, why);
  if (!text) {
    error = "script " + path + " " + why;
    return false;
  }
  return LoadText(*text, error);
}

bool ScenarioRunner::LoadText(const std::string& text, std::string& error) {
  // Steps are copied and printed recursively; a script nests a few levels.
  constexpr int kMaxDepth = 64;
  // Tested on the raw text, before a tree is built from it.
  if (JsonNestsDeeperThan(text, kMaxDepth)) {
    error = "the script nests deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  // With exceptions off, malformed text comes back as a discarded value, which the next test turns
  // into an error.
  const nlohmann::json script = nlohmann::json::parse(text, nullptr, false);
  if (script.is_discarded() || !script.is_object()) {
    error = "the script is not a JSON object";
    return false;
  }
  if (script.contains("screen")) {
    const auto& s = script["screen"];
    // Compared as 64 bits: 4294967360 must not pass as 64.
    if (!IsPoint(s) || !s[0].is_number_integer() || !s[1].is_number_integer() || s[0].get<int64_t>() < 64 ||
        s[1].get<int64_t>() < 64 || s[0].get<int64_t>() > 8192 || s[1].get<int64_t>() > 8192) {
      error = "\"screen\" must be [width, height] in pixels (64 to 8192)";
      return false;
    }
    width_ = s[0].get<int>();
    height_ = s[1].get<int>();
    statesScreen_ = true;
  }
  if (!script.contains("steps") || !script["steps"].is_array()) {
    error = "the script needs a \"steps\" array";
    return false;
  }
  steps_ = script["steps"];
  // BeginStep takes a step's first key without looking, which this makes valid. The step's name
  // and values are checked only when it starts, so a bad one fails midway through a run.
  for (size_t i = 0; i < steps_.size(); ++i)
    if (!steps_[i].is_object() || steps_[i].size() != 1) {
      error = "step " + std::to_string(i) + " must be an object with exactly one key";
      return false;
    }
  return true;
}

// Goes down one key a pass: "level.edge.0" finds "level", then "edge", then element 0 of that
// array. The result points into `root`, so `root` must outlive it.
const nlohmann::ordered_json* ScenarioRunner::Lookup(const nlohmann::ordered_json& root, const std::string& path) {
  const nlohmann::ordered_json* node = &root;
  size_t start = 0;
  // `<=` lets a trailing dot yield one last, empty key: "a." looks up "" inside "a".
  while (start <= path.size()) {
    const size_t dot = path.find('.', start);
    const std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (node->is_object()) {
      auto it = node->find(key);
      if (it == node->end()) return nullptr;
      node = &*it;
    } else if (node->is_array()) {
      size_t idx = 0;
      // std::stoul would read "1x" as 1 and accept a minus sign; such keys count as missing
      // instead.
      if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos) return nullptr;
      idx = std::stoul(key);
      if (idx >= node->size()) return nullptr;
      node = &(*node)[idx];
    } else {
      return nullptr;
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return node;
}

// On a 540 x 1170 screen [0.5, 0.25] gives (270, 292.5). Converted when the step begins, so frames
// already queued keep their pixels if the size changes.
Vector2 ScenarioRunner::ToPixels(const nlohmann::json& f) const {
  // The screen the game runs on: the script's size headless, the window's drawable size in a window.
  return {f[0].get<float>() * static_cast<float>(Screen::width), f[1].get<float>() * static_cast<float>(Screen::height)};
}

// Advance lowers the count before comparing it with zero, so an entry of 0 would run past its end.
// Dropping it makes "wait": 0 take no frame.
void ScenarioRunner::Queue(Frames::Finger finger, Vector2 at, int count) {
  if (count > 0) queued_.push_back({finger, at, count});
}

// Records where finger 0 is and whether it is down, which later move and up steps rely on.
void ScenarioRunner::Feed(const Frames& f) {
  switch (f.finger) {
    case Frames::Finger::Down:
      Input::FingerDown(0, f.at);
      fingerDown_ = true;
      finger_ = f.at;
      break;
    case Frames::Finger::Move:
      finger_ = f.at;
      Input::FingerMove(0, finger_);
      break;
    case Frames::Finger::Up:
      Input::FingerUp(0, f.at);
      fingerDown_ = false;
      break;
    case Frames::Finger::None: break;
  }
}

// Moves the finger in a straight line, one position per frame.
void ScenarioRunner::Touch(Vector2 from, Vector2 to, float seconds, bool down, bool up) {
  // Down and up take a frame each besides the moves: a tap is 2 frames, a drag of 0.5 s is 1 + 30
  // + 1 = 32.
  if (down) Queue(Frames::Finger::Down, from, 1);
  const int n = seconds > 0 ? FramesFor(seconds) : 0;
  // Starts at 1 because the finger is at `from` already; with n = 4 the moves lie at 1/4, 2/4, 3/4
  // and the whole way.
  for (int k = 1; k <= n; ++k)
    Queue(Frames::Finger::Move, from + (to - from) * (static_cast<float>(k) / static_cast<float>(n)), 1);
  if (up) Queue(Frames::Finger::Up, to, 1);
}

bool ScenarioRunner::BeginStep(GameHost& host, const nlohmann::json& step, std::string& why) {
  const std::string kind = step.begin().key();
  const nlohmann::json& v = step.begin().value();
  auto seconds = [&](const nlohmann::json& j) -> float {
    return j.contains("seconds") && j["seconds"].is_number() ? j["seconds"].get<float>() : 0.0f;
  };

  if (kind == "wait") {
    if (!v.is_number() || v.get<double>() < 0) return why = "wait needs seconds", false;
    // Unlike FramesFor this may round to nothing: 0.008 s is 0.48 of a frame, so no frame is
    // queued.
    Queue(Frames::Finger::None, {}, static_cast<int>(std::lround(v.get<double>() * 60.0)));
  } else if (kind == "frames") {
    if (!v.is_number_integer() || v.get<int>() < 0) return why = "frames needs a count", false;
    Queue(Frames::Finger::None, {}, v.get<int>());
  } else if (kind == "tap") {
    if (!IsPoint(v)) return why = "tap needs [x, y]", false;
    const Vector2 p = ToPixels(v);
    Touch(p, p, 0, true, true);
  } else if (kind == "drag") {
    // The null default makes a missing key fail IsPoint, so the script gets this message.
    if (!v.is_object() || !IsPoint(v.value("from", nlohmann::json())) || !IsPoint(v.value("to", nlohmann::json())))
      return why = "drag needs from and to", false;
    Touch(ToPixels(v["from"]), ToPixels(v["to"]), std::max(seconds(v), kFrame), true, true);
  } else if (kind == "hold") {
    if (!v.is_object() || !IsPoint(v.value("at", nlohmann::json()))) return why = "hold needs at", false;
    const Vector2 p = ToPixels(v["at"]);
    // One entry for the whole hold: Advance feeds the down on its first frame only, and the rest
    // just pass.
    Queue(Frames::Finger::Down, p, FramesFor(seconds(v)));
    Queue(Frames::Finger::Up, p, 1);
  } else if (kind == "down") {
    if (!IsPoint(v)) return why = "down needs [x, y]", false;
    const Vector2 p = ToPixels(v);
    Touch(p, p, 0, true, false);
  } else if (kind == "move") {
    if (!v.is_object() || !IsPoint(v.value("to", nlohmann::json()))) return why = "move needs to", false;
    // Reliable because earlier steps' touches have left the queue, and so updated fingerDown_,
    // before this step begins.
    if (!fingerDown_) return why = "move without a finger down", false;
    Touch(finger_, ToPixels(v["to"]), std::max(seconds(v), kFrame), false, false);
  } else if (kind == "up") {
    if (!fingerDown_) return why = "up without a finger down", false;
    Queue(Frames::Finger::Up, finger_, 1);
  } else if (kind == "press") {
    if (!v.is_string()) return why = "press needs a name", false;
    const std::string name = v.get<std::string>();
    SceneObject* o = host.scene().System<ScreenRegistry>().FindOnScreen(name);
    EventSystem* es = EventSystem::current();
    const auto rect = o && es ? es->ScreenRectOf(*o) : std::nullopt;
    if (!rect) return why = "press: no visible, interactable element named '" + name + "' on screen", false;
    const Vector2 c = rect->center();
    // The centre is taken once; down and up both go there even if the element moves between them.
    Touch(c, c, 0, true, true);
  } else if (kind == "until" || kind == "expect") {
    if (!v.is_object() || !v.contains("path") || !v["path"].is_string())
      return why = kind + " needs a path", false;
    // Points into steps_, which must stay unchanged while the script runs. The first test comes
    // before any further frame is stepped.
    condition_ = &step;
    conditionFrames_ = 0;
  } else if (kind == "dump") {
    nlohmann::ordered_json line;
    line["dump"] = v;
    line["state"] = host.DumpState();
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
  } else if (kind == "screenshot") {
    if (!v.is_string()) return why = "screenshot needs a file name", false;
    // A screenshot not taken is only logged, so the same script also plays without a window.
    if (!host.TakeScreenshot(v.get<std::string>())) log::info("screenshot {} skipped: no window", v.get<std::string>());
  } else if (kind == "pause") {
    if (!v.is_boolean()) return why = "pause needs true (to the background) or false (back)", false;
    host.Pause(v.get<bool>());
  } else if (kind == "quit") {
    host.Quit();
  } else {
    why = "unknown step '" + kind + "'";
    return false;
  }
  return true;
}

// Every comparison given must hold together; with none, it is enough that the path exists.
std::optional<bool> ScenarioRunner::Test(GameHost& host, std::string& why) {
  const std::string kind = condition_->begin().key();
  const nlohmann::json& v = condition_->begin().value();
  const std::string path = v["path"].get<std::string>();
  // An expect gets 0 frames, so its first failed test is final. An until without a timeout gets 10
  // s, or 600 frames.
  const float timeout = kind == "until" ? v.value("timeout", 10.0f) : 0.0f;
  const int maxFrames = static_cast<int>(std::lround(timeout * 60.0f));
  const auto dump = host.DumpState();
  const auto* value = Lookup(dump, path);
  bool ok = value != nullptr;
  // The script is plain json and the dump ordered_json, so the wanted value goes through text to
  // become comparable.
  auto want = [&](const char* k) { return nlohmann::ordered_json::parse(v[k].dump()); };
  if (ok && v.contains("equals")) ok = *value == want("equals");
  if (ok && v.contains("not")) ok = *value != want("not");
  // A value that is no number fails the condition; a text given as the bound throws, which Advance
  // reports as a failed step.
  if (ok && v.contains("atLeast")) ok = value->is_number() && value->get<double>() >= v["atLeast"].get<double>();
  if (ok && v.contains("atMost")) ok = value->is_number() && value->get<double>() <= v["atMost"].get<double>();
  if (ok && v.contains("contains")) {
    const auto w = want("contains");
    if (value->is_array())
      ok = std::find(value->begin(), value->end(), w) != value->end();
    else if (value->is_string() && w.is_string())
      ok = value->get<std::string>().find(w.get<std::string>()) != std::string::npos;
    else
      ok = false;
  }
  if (ok) return true;
  if (conditionFrames_ >= maxFrames || host.quitting()) {
    why = path + (value ? " is " + value->dump() : " is missing") + " (wanted " + v.dump() + ")";
    return false;
  }
  return std::nullopt;
}

// Returns false so that Advance can hand it straight on; ended_ makes later calls do nothing.
bool ScenarioRunner::End(GameHost& host, int status) {
  host.Quit();
  ended_ = true;
  status_ = status;
  return false;
}

// Steps that need no frame loop on through `continue`; each return of true follows exactly one
// host.Frame.
bool ScenarioRunner::Advance(GameHost& host) {
  while (!ended_) {
    std::string why;
    try {
      if (!queued_.empty()) {
        // A quit cuts the step's frames short, as it ends the script.
        if (host.quitting()) {
          queued_.clear();
          continue;
        }
        Frames& f = queued_.front();
        // Fed before the frame is stepped, so that frame already sees the touch. Clearing the
        // finger afterwards keeps an entry of several frames from sending it again.
        Feed(f);
        f.finger = Frames::Finger::None;
        host.Frame(kFrame);
        if (--f.count == 0) queued_.pop_front();
        return true;
      }
      if (condition_) {
        const std::optional<bool> held = Test(host, why);
        if (!held) {
          host.Frame(kFrame);
          ++conditionFrames_;
          return true;
        }
        // Cleared either way: a condition that held goes on to the next step, a failed one falls
        // through to the report with Test's reason.
        condition_ = nullptr;
        if (*held) continue;
      } else {
        if (next_ >= steps_.size() || host.quitting()) return End(host, 0);
        // next_ has moved on by the time a step fails, so its own zero-based index is kept for the
        // failure line.
        current_ = next_++;
        if (BeginStep(host, steps_[current_], why)) continue;
      }
    } catch (const nlohmann::json::exception& e) {
      // A value of the wrong type inside a step (a text where a number goes).
      why = std::string("a value has the wrong type: ") + e.what();
      queued_.clear();
      condition_ = nullptr;
    }
    // Reached only when a step could not start, its condition failed for good, or a json exception
    // was caught.
    nlohmann::ordered_json fail{{"failed", current_}, {"why", why}};
    std::printf("%s\n", fail.dump().c_str());
    std::fflush(stdout);
    return End(host, 1);
  }
  return false;
}

int ScenarioRunner::Run(GameHost& host) {
  while (Advance(host)) {
  }
  return status_;
}

}  // namespace ws
