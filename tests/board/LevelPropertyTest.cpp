// Level files from outside: a sound one loads whatever its outline's winding, a
// broken one is refused with one line naming it and the reason, and the masks land
// where the paint textures' space puts the target.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "board/LevelProperty.h"
#include "board/RouterPath.h"
#include "engine/Texture2D.h"

namespace ws {
namespace {

using nlohmann::json;

// The log lines written while it lives.
class LogCapture {
 public:
  // The sink joins the default logger while the capture lives and keeps the latest 64 lines.
  // Changing the logger's sink list takes no lock, so no other thread may log while a capture
  // begins or ends.
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
    // Keeps the message text without time or level. The formatter still ends each line with a
    // newline, so callers search within a line rather than compare it whole.
    sink_->set_pattern("%v");
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  // Erases by pointer, so other sinks stay. Without this the logger's shared pointer would keep
  // the buffer alive and collecting after the test.
  ~LogCapture() { std::erase(spdlog::default_logger()->sinks(), sink_); }
  std::vector<std::string> Lines() const { return sink_->last_formatted(); }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// A sound level: a 24-sided ring of radius 40 in a 100 x 100 picture, one layer
// over its upper half, one shadow, one decoration.
json Sound() {
  // Corners stand 15 degrees apart, counter-clockwise from (40, 0); k = 6 gives (0, 40).
  // Coordinates count from the picture's centre, so a 100-unit side reaches from -50 to 50.
  json points = json::array();
  for (int k = 0; k < 24; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / 24;
    points.push_back({40 * std::cos(a), 40 * std::sin(a)});
  }
  const json upper = json::array({json::array({{-30, 5}, {30, 5}, {30, 35}, {-30, 35}})});
  return {{"id", "ring"},
          {"spriteSize", {100, 100}},
          {"center", {0, -10}},
          {"points", points},
          {"layers", {{{"color", "#FF8000"}, {"polygons", upper}}}},
          {"shadows", {{{"polygons", upper}}}},
          {"decor", {{{"color", "#0000FF"}, {"polygons", upper}}}}};
}

struct Broken {
  const char* name;
  std::function<void(json&)> damage;
  const char* reason;
};

TEST(LevelProperty, BrokenFilesAreRefusedWithOneLineNamingThemAndTheReason) {
  // Both helpers capture by copy, since the lambdas they return run later, from the case table.
  // The key is held as a bare pointer, so it must be a literal.
  const auto set = [](const char* key, json value) { return [key, value](json& j) { j[key] = value; }; };
  const auto drop = [](const char* key) { return [key](json& j) { j.erase(key); }; };
  // Its first and third edges cross near (2.67, -2.67). The 30, where symmetry would want 40,
  // keeps the two lobes from cancelling: the signed area is 400 instead of 0, so the crossing is
  // what is wrong and not a lack of area.
  const json bowTie = json::array({{-40, -40}, {40, 30}, {40, -40}, {-40, 40}});
  // A blob right of the centre line: it holds its centre, but the entry line never meets it.
  const json offToTheSide = json::array({{10, -20}, {45, -20}, {45, 20}, {10, 20}});
  // A C opening downwards round the picture's centre: its centre (0, 0) lies in the gap.
  const json cup = json::array({{-40, -40}, {-20, -40}, {-20, 20}, {20, 20}, {20, -40}, {40, -40}, {40, 40}, {-40, 40}});
  // An outline can break several rules at once, as three points in a line also leave the center
  // outside, so the expected reasons pin the order of the checks too. Point 0 at 1e300 must be
  // quoted as 1e+300, which a float cannot hold, so the range has to be judged on the double.
  const std::vector<Broken> cases = {
      {"missing_id", drop("id"), "has no id text"},
      {"missing_points", drop("points"), "has no outline points"},
      {"missing_size", drop("spriteSize"), "has no spriteSize"},
      {"missing_center", drop("center"), "has no center"},
      {"missing_layers", drop("layers"), "has no list \"layers\""},
      {"id_not_text", set("id", 7), "has no id text"},
      {"id_a_path", set("id", "../save"), "not a plain name"},
      {"points_a_string", set("points", "many"), "the outline is not a list of points"},
      {"point_of_text", [](json& j) { j["points"][3] = {"a", 1}; }, "point 3 is not a pair of finite numbers"},
      {"size_of_one", set("spriteSize", {100}), "has no spriteSize pair"},
      {"size_huge", set("spriteSize", {1e30, 100}), "spriteSize side"},
      {"size_zero", set("spriteSize", {0, 100}), "spriteSize side"},
      {"point_huge", [](json& j) { j["points"][0] = {1e300, 0}; }, "point 0 (1e+300, 0) lies outside the picture"},
      {"point_off_the_picture", [](json& j) { j["points"][0] = {60, 0}; }, "point 0 (60, 0) lies outside the picture"},
      {"center_huge", set("center", {1e9, 0}), "center outside the picture"},
      {"two_points", set("points", {{0, 0}, {10, 10}}), "has 2 points (3 to 1000 allowed)"},
      {"all_in_a_line", set("points", {{-40, 0}, {0, 0}, {40, 0}}), "without area"},
      {"one_point_thrice", set("points", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}), "fewer than 3 distinct"},
      {"self_crossing", set("points", bowTie), "crosses itself"},
      {"center_outside", [&](json& j) { j["points"] = cup, j["center"] = {0, 0}; }, "its center (0, 0) outside the outline"},
      {"no_vertical_crossing", [&](json& j) { j["points"] = offToTheSide, j["center"] = {25, 0}; },
       "the entry line from above its centre never meets"},
      {"colour_a_number", [](json& j) { j["layers"][0]["color"] = 255; }, "layers 0 has no colour of the form #RRGGBB"},
      {"colour_short", [](json& j) { j["layers"][0]["color"] = "#FFF"; }, "#RRGGBB"},
      {"colour_not_hex", [](json& j) { j["decor"][0]["color"] = "#12345G"; }, "decor 0 has no colour"},
      {"layer_no_polygons", [](json& j) { j["layers"][0].erase("polygons"); }, "layers 0 has no polygons"},
      {"shadow_not_an_object", [](json& j) { j["shadows"][0] = 3; }, "shadows 0 is not an object"},
      {"layer_polygon_off", [](json& j) { j["layers"][0]["polygons"][0][2] = {0, 70}; },
       "layers 0 polygon 0: point 2 (0, 70) lies outside the picture"},
      {"layer_polygon_two_points", [](json& j) { j["layers"][0]["polygons"][0] = {{0, 0}, {1, 1}}; },
       "layers 0 polygon 0 has 2 points"},
      {"too_many_layers", [](json& j) { j["layers"] = json::array(); for (int i = 0; i < 9; ++i) j["layers"].push_back(Sound()["layers"][0]); },
       "has 9 entries in \"layers\""},
      {"too_many_points", [](json& j) {
         // 25 rings of 900 add 22,500 points, while each ring stays below the 1000 an outline may
         // have, so the total is what goes over. The rings have no area either, yet the reason
         // expected is the total.
         for (int i = 0; i < 25; ++i) j["layers"][0]["polygons"].push_back(std::vector<std::array<int, 2>>(900, {0, 0}));
       }, "points in all"},
  };
  for (const Broken& c : cases) {
    json j = Sound();
    c.damage(j);
    // Made after the damage and anew for each case, so the buffer holds nothing but what Parse
    // logs.
    LogCapture log;
    const std::string source = std::string("levels/") + c.name + ".json";
    EXPECT_FALSE(LevelProperty::Parse(j.dump(), source)) << c.name;
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(source), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << c.name << ": " << lines[0];
  }
  // Texts that are not a level at all.
  for (const std::string& text : {std::string(""), std::string("[1, 2]"), std::string("{\"spriteSize\": [NaN, 1]}"),
                                  std::string("{\"a\": 1e400}"), std::string(64, '[') + std::string(64, ']')}) {
    // The empty text, the bare NaN and 1e400, too big for a double, fail as JSON. The list and the
    // 64 nested brackets are valid JSON but no object.
    LogCapture log;
    EXPECT_FALSE(LevelProperty::Parse(text, "levels/odd.json")) << text;
    EXPECT_EQ(log.Lines().size(), 1u) << text;
  }
  // The sound level itself loads.
  EXPECT_TRUE(LevelProperty::Parse(Sound().dump(), "levels/ring.json"));
}

TEST(LevelProperty, FilesTooLargeOrNotRegularAreRefusedBeforeTheyAreRead) {
  const auto dir = std::filesystem::temp_directory_path() / ("ws_levels_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto write = [&](const char* name, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  };
  const auto sound = write("sound.json", Sound().dump());
  // Sound JSON, padded past the limit with spaces.
  const auto huge = write("huge.json", Sound().dump() + std::string(LevelProperty::kMaxFileBytes, ' '));
  const auto pipe = dir / "pipe.json";
  // Opening a pipe for reading waits for a writer, and there is none here. A Load that opened it
  // before looking at its type would hang instead of failing.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directories(dir / "folder.json");
  EXPECT_TRUE(LevelProperty::Load(sound));
  for (const auto& [file, reason] : std::vector<std::pair<std::filesystem::path, std::string>>{
           {huge, "is larger than"}, {pipe, "is not a regular file"}, {dir / "folder.json", "is a folder"},
           {dir / "missing.json", "cannot be read"}}) {
    LogCapture log;
    EXPECT_FALSE(LevelProperty::Load(file)) << file;
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << file;
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
  }
  std::filesystem::remove_all(dir);
}

TEST(LevelProperty, EitherWindingGivesTheSameOutlineAndPath) {
  json clockwise = Sound();
  // The reversed list starts at corner k = 23. Turning it round again puts k = 0 first, so the
  // element-by-element comparison below fixes the starting corner as well as the direction.
  std::reverse(clockwise["points"].begin(), clockwise["points"].end());
  // A closing point that repeats the first says nothing more.
  json closed = Sound();
  closed["points"].push_back(closed["points"][0]);
  const auto a = LevelProperty::Parse(Sound().dump(), "a.json");
  const auto b = LevelProperty::Parse(clockwise.dump(), "b.json");
  const auto c = LevelProperty::Parse(closed.dump(), "c.json");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->points, b->points);
  EXPECT_EQ(a->points, c->points);
  EXPECT_EQ(a->points.size(), 24u);
  // Counter-clockwise, y up.
  double area = 0;
  // Shoelace sum, twice the signed area; the modulo joins the last point to the first. It is
  // positive for a counter-clockwise ring.
  for (size_t i = 0; i < a->points.size(); ++i) {
    const Vector2 p = a->points[i], q = a->points[(i + 1) % a->points.size()];
    area += static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x;
  }
  EXPECT_GT(area, 0);
  const auto path = [](const LevelProperty& l) {
    return RouterPath::Build(RouterPath::ShapePoints(l.points, l.TargetScale()), LevelProperty::kBoardSide);
  };
  EXPECT_EQ(path(*a), path(*b));
  // Two empty paths would be equal too, so the comparison above means something only together with
  // this check.
  EXPECT_FALSE(path(*a).empty());
}

TEST(LevelProperty, MasksLieInThePaintTexturesSpaceWithTheFarEdgeInRowZero) {
  auto level = LevelProperty::Parse(Sound().dump(), "ring.json");
  ASSERT_TRUE(level);
  level->BuildTextures(64);
  ASSERT_EQ(level->maskTextures.size(), 1u);
  ASSERT_EQ(level->shadowTextures.size(), 1u);
  ASSERT_EQ(level->decorTextures.size(), 1u);
  EXPECT_EQ(level->maskColors[0], Color(1, 128 / 255.0f, 0, 1));
  // The layer covers y 5 .. 35 of a 100-unit picture: 27.5 board units wide, so
  // board y 1.375 .. 9.625 of the 30 x 30 square, rows 64 * (0.5 - y / 30).
  const Texture2D& mask = *level->maskTextures[0];
  // Board (0, 5) becomes column 32, row 21, inside the layer's rows 11.47 to 29.07. Board (0, -5)
  // becomes row 42, which would be covered if the picture were upside down. Board (10, 5) is
  // column 53, past the layer's right edge at 49.6.
  const auto alpha = [&](const Texture2D& t, float boardX, float boardY) {
    const int x = static_cast<int>((boardX / 30 + 0.5f) * 64), row = static_cast<int>((0.5f - boardY / 30) * 64);
    return t.GetPixel32(x, row).a;
  };
  EXPECT_EQ(alpha(mask, 0, 5), 255) << "inside the layer";
  EXPECT_EQ(alpha(mask, 0, -5), 0) << "its mirror image across the centre";
  EXPECT_EQ(alpha(mask, 10, 5), 0) << "beside it";
  // Column 10 lies left of the layer, which begins at 14.4, so this texel is uncovered. Its white
  // matters to filtered reads: a dark colour there would bleed into the edge.
  const Color32 white = mask.GetPixel32(10, 10);
  EXPECT_EQ(Vector3(white.r, white.g, white.b), Vector3(255)) << "masks are white, covered or not";
  // The shadow and the decoration use the layer's own polygon, so column 32, row 20 is well inside
  // both.
  EXPECT_EQ(level->shadowTextures[0]->GetPixel32(32, 20), Color32(0, 0, 0, 255)) << "shadows are black";
  EXPECT_EQ(level->decorTextures[0]->GetPixel32(32, 20), Color32(0, 0, 255, 255)) << "decorations their colour";
  level->ReleaseTextures();
  EXPECT_TRUE(level->maskTextures.empty());
}

}  // namespace
}  // namespace ws
