/*
 * Checks the way from a target's JSON text to a piece in a scene. ParseTarget turns text into a
 * target or nullptr, LoadTarget does so from a path, and LoadCollection gives a named list in a
 * fixed order. A loaded target carries a create template, which Instantiate turns into an object
 * with a PatternContructor on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Scene.h"
#include "engine/physics2d/Physics2D.h"
#include "woodturning/PatternContructor.h"
#include "woodturning/TargetLibrary.h"

namespace ws {
namespace {

const std::filesystem::path kAssets = WOODSHOP_ASSETS_DIR;

TEST(TargetLibraryTest, ShippedCollectionsLoadInOrder) {
  const PatternCollection common = TargetLibrary::LoadCollection(kAssets, "common");
  const PatternCollection special = TargetLibrary::LoadCollection(kAssets, "special");
  EXPECT_GE(common.GetCount(), 3);
  EXPECT_GE(special.GetCount(), 1);
  EXPECT_EQ(common.GetPatternTemplate(1)->id, "bottle_01");
  for (const auto& t : common.patternContructors) {
    // Stops here on a short list, since front() and back() need at least one point.
    ASSERT_GE(t->points.size(), 3u);
    EXPECT_EQ(t->points.front().y, 0.0f) << t->id;
    EXPECT_EQ(t->points.back().y, 0.0f) << t->id;
  }
}

TEST(TargetLibraryTest, TemplateBuildsTheContructorTree) {
  auto t = TargetLibrary::LoadTarget(kAssets / "targets" / "common" / "vase_01.json");
  ASSERT_TRUE(t);
  ManualClock clock;
  Scene scene(clock);
  SceneObject& o = Instantiate(t->create, scene);
  EXPECT_EQ(o.name, "vase_01");
  auto* p = o.GetComponent<PatternContructor>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->id, "vase_01");
  ASSERT_TRUE(p->edgeCollider2D);
  EXPECT_EQ(p->edgeCollider2D->points().front(), t->points.front());
  EXPECT_TRUE(p->rendererTop);
  EXPECT_TRUE(p->rendererBot);
}

TEST(TargetLibraryTest, BadFilesAreRefusedWithoutACrash) {
  // The middle point (1,-1) is accepted further down, so the cases with x = 9, y = -2.5, y = 0.5
  // or a number too large for a double fail for that one coordinate.
  const char* bad[] = {
      "",
      "{",
      "[]",
      R"({"id": "x"})",
      R"({"id": "x", "points": "no"})",
      R"({"id": "x", "points": [[0,0],[1,-1]]})",
      R"({"id": "x", "points": [[0,0],[1,-1],[2]]})",
      R"({"id": "x", "points": [[0,0],[1,"a"],[2,0]]})",
      R"({"id": "x", "points": [[0,0],[1,-1e400],[2,0]]})",
      R"({"id": "x", "points": [[0,0],[9,-1],[2,0]]})",
      R"({"id": "x", "points": [[0,0],[1,-2.5],[2,0]]})",
      R"({"id": "x", "points": [[0,0],[1,0.5],[2,0]]})",
      R"({"id": "../../etc", "points": [[0,0],[1,-1],[2,0]]})",
      R"({"id": 5, "points": [[0,0],[1,-1],[2,0]]})",
  };
  for (const char* text : bad) EXPECT_EQ(TargetLibrary::ParseTarget(text, "bad.json"), nullptr) << text;
  // Without an id the target takes the file's name, less folder and extension.
  EXPECT_NE(TargetLibrary::ParseTarget(R"({"points": [[0,0],[1,-1],[2,0]]})", "dir/plain_name.json"), nullptr);
  EXPECT_EQ(TargetLibrary::ParseTarget(R"({"points": [[0,0],[1,-1],[2,0]]})", "dir/plain_name.json")->id,
            "plain_name");
}

TEST(TargetLibraryTest, MissingAndOversizedFilesAreRefused) {
  EXPECT_EQ(TargetLibrary::LoadTarget("/nonexistent/target.json"), nullptr);
  const auto path = std::filesystem::temp_directory_path() / "ws_chisel_big_target.json";
  {
    std::ofstream out(path);
    out << R"({"id": "big", "points": [)";
    // Gives about 1.2 MB of well-formed JSON, so a syntax error can't be the reason for the
    // refusal.
    for (int i = 0; i < 200000; ++i) out << "[0,0],";
    out << "[0,0]]}";
  }
  EXPECT_EQ(TargetLibrary::LoadTarget(path), nullptr);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace ws
