// `woodshop --export-piece`: a kept piece from a stored game becomes a .glb the
// Khronos validator accepts and an .stl admesh finds closed; bad requests get
// one error line and status 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/PngCodec.h"
#include "platform/SqliteStoredSettings.h"
#include "progress/UserData.h"
#include "ShellRun.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

using Outcome = test::ShellResult;

// A stored game with one kept vase (pine, half painted) beside its picture.
class PieceExportCliTest : public ::testing::Test {
 protected:
  // Leaves the folder as a played game would: a settings database with the record, and the painted
  // picture beside it. The tests then start the real program on it.
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    UserData record;
    WoodturningProductData& vase = record.GetWoodturningProductData("vase_01");
    vase.skinId = "pine";
    // 61 points, 0.125 apart, from -3.75 to 3.75. The radius swings between 0.6 and 1.6 units; at
    // 10 mm a unit that makes a piece 75 mm long and up to 16 mm in radius, the figures the STL
    // tests rely on.
    for (int i = 0; i <= 60; ++i) {
      const float x = -3.75f + 7.5f * static_cast<float>(i) / 60.0f;
      vase.edges.emplace_back(x, 1.1f + 0.5f * std::sin(x * 1.3f));
    }
    auto settings = SqliteStoredSettings::Open((dir / "settings.db").string());
    ASSERT_TRUE(settings);
    settings->SetString(UserData::kStoredKey, record.ToJson());
    // Must be written out before a test runs, as the program reads the file from another process.
    settings->Save();
    std::vector<Color32> picture(512 * 512, Color32(0, 0, 0, 0));
    // The first 256 of 512 rows are opaque paint; the rest stays fully transparent.
    for (size_t i = 0; i < picture.size() / 2; ++i) picture[i] = Color32(30, 90, 200, 255);
    // The id is part of the picture's name, so it has to match the record's.
    ASSERT_TRUE(PngCodec::EncodeToFile((dir / "woodturning_vase_01.png").string(), 512, 512, picture));
  }
  void TearDown() override { fs::remove_all(dir); }

  Outcome Shell(const std::string& command) { return test::RunShell(command, dir); }
  // The quotes pass an id such as ../../x to the program unchanged by the shell. The paths are not
  // quoted, so the test folder's name must hold no spaces.
  Outcome Export(const std::string& id, const fs::path& out, const fs::path& dataDir) {
    return Shell(std::string(WOODSHOP_BINARY) + " --export-piece '" + id + "' --out " + out.string() +
                 " --data-dir " + dataDir.string());
  }

  // Built anew for each test, when the current test is already known. The process id and the test
  // name keep tests running side by side out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("ws-export-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(PieceExportCliTest, GlbPassesTheKhronosValidator) {
  const Outcome exported = Export("vase_01", dir / "vase.glb", dir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  // Checked ahead of the validator, so a nearly empty file fails even on a machine where the
  // validator cannot run.
  ASSERT_TRUE(fs::file_size(dir / "vase.glb") > 512u);
  const Outcome check = Shell("node " + std::string(WOODSHOP_VALIDATE_GLB) + " " + WOODSHOP_TOOLS_DIR + " " +
                          (dir / "vase.glb").string());
  // 127 is the shell's status for a command it cannot find. With 77 the script itself says that it
  // cannot run, and its output gives the reason.
  if (check.status == 77 || check.status == 127)
    GTEST_SKIP() << "the glTF validator cannot run here: " << (check.status == 127 ? "no node" : check.out);
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST_F(PieceExportCliTest, StlIsClosedForAdmesh) {
  const Outcome exported = Export("vase_01", dir / "vase.stl", dir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  if (Shell("command -v admesh").status != 0) GTEST_SKIP() << "admesh is not installed";
  const Outcome check = Shell("admesh " + (dir / "vase.stl").string());
  ASSERT_EQ(check.status, 0) << check.err;
  // Every repair admesh would make counts zero, and the model is one part.
  for (const char* line : {"Edges fixed", "Facets removed", "Facets added", "Facets reversed", "Backwards edges",
                           "Normals fixed", "Degenerate facets"}) {
    std::smatch m;
    // A line missing from the report fails here, so a changed wording cannot pass for a zero.
    ASSERT_TRUE(std::regex_search(check.out, m, std::regex(std::string(line) + R"(\s*:\s*(\d+))"))) << line;
    EXPECT_EQ(m[1], "0") << line << "\n" << check.out;
  }
  std::smatch parts;
  ASSERT_TRUE(std::regex_search(check.out, parts, std::regex(R"(Number of parts\s*:\s*(\d+))")));
  EXPECT_EQ(parts[1], "1");
  std::smatch x;
  ASSERT_TRUE(std::regex_search(check.out, x, std::regex(R"(Min X\s*=\s*(-?[\d.]+),\s*Max X\s*=\s*(-?[\d.]+))")));
  // Only the difference counts, so the model may lie anywhere along X: 7.5 units of log at 10 mm
  // each.
  EXPECT_NEAR(std::stod(x[2]) - std::stod(x[1]), 75.0, 1e-3) << "the log is 75 mm long";
}

// With --headless too; with two records of one id (a damaged record), the first
// is exported, the one the gallery shows.
TEST_F(PieceExportCliTest, HeadlessExportTakesTheFirstCopyOfAnId) {
  {
    auto settings = SqliteStoredSettings::Open((dir / "settings.db").string());
    ASSERT_TRUE(settings);
    std::string error;
    auto record = UserData::FromJson(settings->GetString(UserData::kStoredKey), error);
    ASSERT_TRUE(record) << error;
    // A copy by value: thinning its points leaves the stored vase as it was, and the push_back
    // below cannot upset it when the vector grows.
    WoodturningProductData copy = record->woodturingProductDatas.front();
    for (Vector2& p : copy.edges) p.y = 0.3f;  // a thin rod, far smaller than the vase
    // Goes to the end, which keeps the real vase first. The block then closes, so this handle's
    // scope is over before the program opens the same database.
    record->woodturingProductDatas.push_back(copy);
    settings->SetString(UserData::kStoredKey, record->ToJson());
    settings->Save();
  }
  const Outcome exported = Shell(std::string(WOODSHOP_BINARY) + " --headless --export-piece vase_01 --out " +
                                 (dir / "vase.stl").string() + " --data-dir " + dir.string());
  ASSERT_EQ(exported.status, 0) << exported.err;
  // Binary STL: 80 bytes of header, a count, then 50 bytes a facet (normal, three corners).
  std::ifstream in(dir / "vase.stl", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // More than header and count alone, so there is some facet data to read.
  ASSERT_GT(bytes.size(), 84u);
  float widest = 0;
  // Starts 12 bytes into a facet to step over its normal. The first facet's corners take bytes 96
  // to 131, and the next facet's begin at 146. The bound keeps a cut-off facet from being read
  // past the end.
  for (size_t at = 84 + 12; at + 36 <= bytes.size(); at += 50)
    for (int corner = 0; corner < 3; ++corner) {
      float y = 0;
      // A corner is three floats of 4 bytes, so y lies 4 bytes in: for the second corner of the
      // first facet, 96 + 12 + 4 = 112. It is copied out because the offset need not be aligned
      // for a float.
      std::memcpy(&y, &bytes[at + 12 * static_cast<size_t>(corner) + 4], sizeof y);
      widest = std::max(widest, std::abs(y));
    }
  // The limit lies between the two candidates, so it tells which record was exported.
  EXPECT_GT(widest, 10.0f) << "the vase (radius up to 16 mm), not the 3 mm rod";
}

TEST_F(PieceExportCliTest, RefusedIdsAndMissingPiecesGiveOneLineAndStatus2) {
  struct Case {
    const char* name;
    std::string id;
    fs::path dataDir;
  };
  // The cases fail for different reasons: an id that is not a plain name, a plain one that the
  // record lacks, a folder without a database, and an id of 65 characters. The caller must see the
  // same kind of refusal for each.
  const std::vector<Case> cases = {{"path in the id", "../../x", dir},
                                   {"not kept", "bowl_07", dir},
                                   {"no saved game", "vase_01", dir / "nowhere"},
                                   {"too long", std::string(65, 'v'), dir}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = Export(c.id, dir / "out.glb", c.dataDir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Searching backwards from position 0 can match only there, so this asks whether the line
    // starts with the program's name.
    EXPECT_EQ(r.err.rfind("woodshop: ", 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.glb"));
  }
  // Means something only after the loop, where the case with this folder has run.
  EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a missing data folder is not created";
  // The default folder is named whole in the line.
  const Outcome fallback = Shell("XDG_DATA_HOME=" + (dir / "home").string() + " " + WOODSHOP_BINARY +
                                 " --export-piece vase_01 --out " + (dir / "out.glb").string());
  EXPECT_EQ(fallback.status, 2);
  EXPECT_EQ(fallback.err, "woodshop: no kept piece vase_01: no saved game in " + (dir / "home" / "woodshop").string() +
                              "\n");
  // Neither .glb nor .stl, the two endings the other tests export to.
  EXPECT_EQ(Shell(std::string(WOODSHOP_BINARY) + " --export-piece vase_01 --out vase.obj").status, 2);
}

// Pieces no game keeps (huge coordinates, too many points) are never drawn or exported;
// the rest of the record still is.
TEST_F(PieceExportCliTest, DamagedPiecesAreSkippedByTheExportAndTheGallery) {
  {
    auto settings = SqliteStoredSettings::Open((dir / "settings.db").string());
    std::string error;
    auto record = UserData::FromJson(settings->GetString(UserData::kStoredKey), error);
    ASSERT_TRUE(record) << error;
    // Just under the largest float, so it is still a finite number, yet squaring it would
    // overflow. The bottle becomes record 1, after the vase at 0, which is the index the gallery's
    // message must name.
    record->GetWoodturningProductData("bottle_01").edges = {{0, 3.4e38f}, {1, 1}};
    // The reference is taken after the bottle has been added, and no record is added while it is
    // in use; a growing vector would leave it dangling.
    auto& bowl = record->GetWoodturningProductData("bowl_01").edges;
    // The <= makes one point more than the limit, while the coordinates themselves stay small at
    // the start, so the count is what is wrong.
    for (size_t i = 0; i <= WoodturningProductData::kMaxEdgePoints; ++i) bowl.emplace_back(0.001f * i, 1.0f);
    settings->SetString(UserData::kStoredKey, record->ToJson());
    settings->Save();
  }
  for (const char* id : {"bottle_01", "bowl_01"}) {
    SCOPED_TRACE(id);
    const Outcome r = Export(id, dir / "out.stl", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Tells this refusal from that of a piece which was never kept, which ends with status 2 as
    // well.
    EXPECT_NE(r.err.find("damaged and skipped"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.stl"));
  }
  EXPECT_EQ(Export("vase_01", dir / "vase.stl", dir).status, 0) << "the good piece still exports";

  // Three records are stored, and only the vase may be counted and shown. The program checks these
  // expectations itself, so the result is read from its exit status.
  std::ofstream(dir / "gallery.json") << R"({"steps": [{"frames": 10},
    {"expect": {"path": "screenState.WoodturningCollection.count", "equals": 1}},
    {"expect": {"path": "screenState.WoodturningCollection.design", "equals": "vase_01"}}]})";
  const Outcome gallery = Shell(std::string(WOODSHOP_BINARY) + " --headless --play gallery --data-dir " + dir.string() +
                                " --script " + (dir / "gallery.json").string());
  EXPECT_EQ(gallery.status, 0) << gallery.out << gallery.err;
  EXPECT_NE(gallery.err.find("woodturingProductDatas[1] (edge point 0 (0, 3.4e+38) lies off the log)"),
            std::string::npos)
      << gallery.err;
}

}  // namespace
}  // namespace ws
