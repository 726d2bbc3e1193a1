/*
 * Reads a recording of JSON lines into a header, a list of entries and an end object, and writes
 * the same lines. Load goes through the text once: the first line must be a header of this
 * version, and the following ones go through ReadEntry until the end line. The Append functions
 * must print what ReadEntry accepts, so a change to a line's shape has to be made on both sides.
 */
#include "app/RunRecording.h"

#include <fmt/format.h>

#include <iterator>
#include <string_view>

#include "engine/BoundedFile.h"
#include "util/JsonNesting.h"

namespace ws {
namespace {

// The kind is held between 0 and Cancel because ReadEntry casts it straight to the enum.
bool IsTouch(const nlohmann::ordered_json& t) {
  return t.is_array() && t.size() == 4 && t[0].is_number_integer() && t[0].get<int>() >= 0 &&
         t[0].get<int>() <= static_cast<int>(FingerEvent::Kind::Cancel) && t[1].is_number_integer() &&
         t[2].is_number() && t[3].is_number();
}

// One entry line into `e`; false when it is none the format knows.
bool ReadEntry(const nlohmann::ordered_json& j, RecordedEntry& e) {
  // A touch, pause or quit must be the only key on its line, while a frame line may carry further
  // keys.
  if (j.size() == 1 && j.contains("touch") && IsTouch(j["touch"])) {
    const auto& t = j["touch"];
    e.kind = RecordedEntry::Kind::Touch;
    e.touch = {static_cast<FingerEvent::Kind>(t[0].get<int>()), t[1].get<int>(),
               Vector2(t[2].get<float>(), t[3].get<float>())};
    return true;
  }
  if (j.size() == 1 && j.contains("pause") && j["pause"].is_boolean()) {
    e.kind = RecordedEntry::Kind::Pause;
    e.paused = j["pause"].get<bool>();
    return true;
  }
  if (j.size() == 1 && j.contains("quit")) {
    e.kind = RecordedEntry::Kind::Quit;
    return true;
  }
  if (j.contains("frame") && j["frame"].is_number_integer() && j.contains("dt") && j["dt"].is_number() &&
      j.contains("state") && j["state"].is_string()) {
    // A state text that cannot be split into its parts refuses the whole line, so a Frame entry
    // does not come out with an empty state.
    const auto state = StateParts::FromJoined(j["state"].get_ref<const std::string&>());
    if (!state) return false;
    e.kind = RecordedEntry::Kind::Frame;
    e.frame = j["frame"].get<int>();
    e.dt = j["dt"].get<float>();
    e.state = *state;
    return true;
  }
  return false;
}

}  // namespace

bool RunRecording::Load(const std::string& path, std::string& error) {
  std::string why;
  const auto text = BoundedFile::Read(path, kMaxFileBytes, why);
  if (!text) {
    error = "the recording " + path + " " + why;
    return false;
  }
  if (text->empty()) {
    error = "the recording " + path + " is empty";
    return false;
  }
  size_t number = 0;
  bool ended = false;
  int frames = 0;
  for (size_t at = 0; at < text->size();) {
    size_t eol = text->find('\n', at);
    // The last line may lack its newline. For "a\nb" the second line starts at 2 and ends at 3,
    // then `at` becomes 4 and the loop stops. A newline at the very end adds no empty line.
    if (eol == std::string::npos) eol = text->size();
    const std::string_view line(text->data() + at, eol - at);
    at = eol + 1;
    ++number;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (ended) {
      error = where + "a line after the end line";
      return false;
    }
    // Lines hold flat objects; a deep one is no recording of ours.
    const auto j = JsonNestsDeeperThan(line, 16) ? nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded)
                                                 : nlohmann::ordered_json::parse(line, nullptr, false);
    // With exceptions turned off, parse returns a discarded value for bad text. An empty line and
    // one nested too deeply end up here too.
    if (j.is_discarded() || !j.is_object() || j.empty()) {
      error = where + "not a JSON object (the file is damaged or cut short)";
      return false;
    }
    if (number == 1) {
      const auto version = j.value("woodshopRecording", nlohmann::ordered_json());
      if (!version.is_number_integer()) {
        error = path + " is not a woodshop recording";
        return false;
      }
      if (version.get<int>() != kVersion) {
        error = fmt::format("{} is a recording of version {}; this build replays version {}", path, version.dump(),
                            kVersion);
        return false;
      }
      header = j;
    } else if (j.contains("end")) {
      end = j["end"];
      ended = true;
    } else {
      RecordedEntry e;
      if (!ReadEntry(j, e)) {
        error = where + "an entry the replay does not know";
        return false;
      }
      // The count moves on only for frame lines, and before the message is built, hence the
      // `frames - 1` there. After frames 0 and 1, a frame 3 is compared with 2, and the error says
      // frame 3 where frame 2 was due.
      if (e.kind == RecordedEntry::Kind::Frame && e.frame != frames++) {
        error = where + fmt::format("frame {} where frame {} was due (frames are missing)", e.frame, frames - 1);
        return false;
      }
      entries.push_back(e);
    }
  }
  if (!ended) {
    error = path + " has no end line (the recording was cut short)";
    return false;
  }
  // The numbering cannot show that the last frames are gone, but the count can: frames 0 to 4 make
  // 5, so an end line that says 6 is refused.
  if (!end.is_object() || !end.contains("frames") || !end["frames"].is_number_integer() ||
      end["frames"].get<int>() != frames) {
    error = fmt::format("{} holds {} frames but its end line says {} (frames are missing)", path, frames,
                        end.is_object() && end.contains("frames") ? end["frames"].dump() : "nothing");
    return false;
  }
  return true;
}

void RunRecording::AppendHeader(std::string& out, const nlohmann::ordered_json& h) {
  // The indent of -1 keeps the object on one line, as Load needs. Bytes that are not valid UTF-8,
  // which a recorded file's text may hold, are replaced; the default handler would throw.
  out += h.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  out += '\n';
}

void RunRecording::AppendTouch(std::string& out, const FingerEvent& e) {
  // Doubles print the shortest text that reads back to the same value.
  fmt::format_to(std::back_inserter(out), "{{\"touch\":[{},{},{},{}]}}\n", static_cast<int>(e.kind), e.fingerId,
                 static_cast<double>(e.position.x), static_cast<double>(e.position.y));
}

void RunRecording::AppendPause(std::string& out, bool paused) {
  out += paused ? "{\"pause\":true}\n" : "{\"pause\":false}\n";
}

void RunRecording::AppendQuit(std::string& out) { out += "{\"quit\":true}\n"; }

// Each hash is padded to 16 hex digits, so 255 prints as 00000000000000ff. The length has to
// survive the round trip exactly, because the replay compares it with ==: 0.1f prints as
// 0.10000000149011612 and reads back as the same float.
void RunRecording::AppendFrame(std::string& out, int frame, float dt, const StateParts& s) {
  fmt::format_to(std::back_inserter(out), "{{\"frame\":{},\"dt\":{},\"state\":\"{:016x}:{:016x}:{:016x}:{:016x}\"}}\n",
                 frame, static_cast<double>(dt), s.record, s.level, s.scene, s.paint);
}

void RunRecording::AppendEnd(std::string& out, const nlohmann::ordered_json& end) {
  out += nlohmann::ordered_json{{"end", end}}.dump();
  out += '\n';
}

}  // namespace ws
