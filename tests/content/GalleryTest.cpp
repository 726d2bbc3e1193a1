// The gallery as a player meets it: each kept piece with its name, place and
// a figure that stays the same visit after visit; a piece whose design is
// gone shows on an empty stand and cannot be turned again; EXPORT says where
// the model went.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/meta/GalleryScene.h"
#include "content/GameScene.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "woodturning/PieceTitle.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCollection.h"

namespace ws {
namespace {

// Open can be called several times in one test. Each call closes the previous scene and builds a
// new one over the same settings and data folder, so a gallery reference from an earlier call is
// dead after the next.
class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    dataDir = std::filesystem::temp_directory_path() / ("ws_gallery_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
  }
  void TearDown() override {
    // Quitting may still write into the folder, so the scene has to close before the folder is
    // removed.
    Close();
    std::filesystem::remove_all(dataDir);
  }
  // A kept piece of `id`: the design's own outline, or (a poor piece, `poor`) a
  // cylinder twice the log's size, which matches nothing and scores its floor.
  static WoodturningProductData Kept(const std::string& id, bool poor = false) {
    WoodturningProductData kept;
    kept.id = id;
    kept.skinId = "pine";
    const PatternCollection common = TargetLibrary::LoadCollection(WOODSHOP_ASSETS_DIR, "common");
    // An id with no design, such as lost_07, also takes the else branch and gets the cylinder.
    if (auto design = common.GetPatternTemplate(id); design && !poor) {
      // Points on the axis are dropped and the rest change sign, because a kept edge stores its
      // radius as a positive y: a design point (1, -0.8) becomes (1, 0.8).
      for (const Vector2& p : design->points)
        if (p.y != 0) kept.edges.emplace_back(p.x, -p.y);
    } else {
      kept.edges = {{-3.75f, 3.6f}, {3.75f, 3.6f}};
    }
    return kept;
  }
  // Opens the gallery on `pieces`, as `--play gallery` or the menu does.
  WoodturningCollection& Open(const std::vector<WoodturningProductData>& pieces, int* turnedAgain = nullptr) {
    Close();
    ProcessState::Reset();
    Screen::SetSize(540, 1170);
    StoredSettings::SetCurrent(&settings);
    UserData::SetClock(&clock);
    scene = std::make_unique<Scene>(clock);
    GameScene::Build(*scene, {.dataDir = dataDir.string(), .assetsDir = WOODSHOP_ASSETS_DIR, .adsMode = "none",
                              .headless = true});
    // The pieces replace whatever the record held, and must be in place before the gallery is
    // built.
    UserData::current->woodturingProductDatas.assign(pieces.begin(), pieces.end());
    GalleryConfig config{.assetsDir = WOODSHOP_ASSETS_DIR, .dataDir = dataDir.string()};
    // The hook only counts and ignores the design it is given, so no level starts in these tests.
    // Without a counter it stays unset.
    if (turnedAgain)
      config.onTurnAgain = [turnedAgain](std::shared_ptr<const PatternTemplate>, std::function<void()>) {
        ++*turnedAgain;
      };
    WoodturningCollection* gallery = GalleryScene::Build(*scene, config);
    EXPECT_NE(gallery, nullptr);
    Run(0.1f);
    return *gallery;
  }
  void Close() {
    // Open and TearDown both call this, so having no scene is a normal case.
    if (!scene) return;
    // The quit message needs living objects to receive it, so it comes before the reset.
    scene->SendApplicationQuit();
    scene.reset();
    ProcessState::Reset();
  }
  void Run(float seconds) {
    // Adding a half rounds to the nearest frame, so a product just under a whole number loses
    // none: 0.1 s gives 6 frames and 1 s gives 60.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) FrameDriver::Step(*scene, &clock, 1 / 60.0f);
  }
  // A dash means the text is missing or hidden, while an empty string means it is showing with
  // nothing in it. The tests rely on telling the two apart.
  static std::string Shown(const Handle<Text>& t) { return t && t->sceneObject().activeInHierarchy() ? t->text : "-"; }
  static bool StandShows(const WoodturningCollection& g) {
    return g.woodShapeController && g.woodShapeController->sceneObject().activeInHierarchy();
  }

  std::filesystem::path dataDir;
  MemoryStoredSettings settings;
  // A fixed start date keeps anything the record derives from the clock independent of the day the
  // tests run.
  ManualClock clock{DateTime::FromCivil(2026, 3, 2, 10, 0, 0)};
  std::unique_ptr<Scene> scene;
};

TEST_F(GalleryTest, APoorPieceShowsTheSameFigureOnEveryVisit) {
  const std::vector<WoodturningProductData> pieces = {Kept("vase_01", true), Kept("bowl_01")};
  std::vector<std::string> figures;
  for (uint64_t visit = 0; visit < 6; ++visit) {
    WoodturningCollection& gallery = Open(pieces);
    // Seeds 1000 to 1005 give each visit a different random sequence, so a figure drawn from the
    // shared generator would be likely to change between visits.
    Random::InitState(1000 + visit);  // whatever the game drew before
    gallery.NextProduct();
    // With two pieces, the second step wraps from the last back to the first.
    gallery.NextProduct();  // round to the poor piece again, within one visit too
    figures.push_back(gallery.textAccuracy->text);
  }
  ASSERT_FALSE(figures.front().empty());
  // stoi reads the leading digits and stops at the percent sign, so 7% gives 7.
  const int floor = std::stoi(figures.front());
  EXPECT_GE(floor, 5);
  EXPECT_LE(floor, 12) << "the poor piece scores its floor";
  for (const std::string& f : figures) EXPECT_EQ(f, figures.front());
}

TEST_F(GalleryTest, TheFigureNamesTheAccuracyThePieceAndItsPlace) {
  WoodturningCollection& gallery = Open({Kept("vase_01"), Kept("bowl_01"), Kept("goblet_01")});
  gallery.NextProduct();
  EXPECT_EQ(Shown(gallery.textName), PieceTitle::Of("bowl_01"));
  EXPECT_EQ(Shown(gallery.textPlace), "2 / 3");
  EXPECT_EQ(Shown(gallery.textAccuracy), "100%");
  SceneObject* caption = scene->Find("textAccuracyTitle");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetComponentInChildren<Text>()->text, "ACCURACY");
  // From place 2 the first step back reaches 1 and the second wraps to 3.
  gallery.PrevProduct();
  gallery.PrevProduct();
  EXPECT_EQ(Shown(gallery.textName), PieceTitle::Of("goblet_01"));
  EXPECT_EQ(Shown(gallery.textPlace), "3 / 3");
}

TEST_F(GalleryTest, APieceWithoutItsDesignShowsItsNameOnAnEmptyStandAndIsNotTurnedAgain) {
  int turnedAgain = 0;
  WoodturningCollection& gallery = Open({Kept("vase_01"), Kept("lost_07")}, &turnedAgain);
  // The vase must be on the stand first, or finding it empty later would prove nothing.
  ASSERT_TRUE(StandShows(gallery));
  ASSERT_TRUE(gallery.buttonRetry && gallery.buttonRetry->sceneObject().activeInHierarchy());
  gallery.NextProduct();
  EXPECT_FALSE(StandShows(gallery)) << "the vase is not left on the stand";
  EXPECT_EQ(Shown(gallery.textAccuracy), "") << "no figure of the vase either";
  EXPECT_EQ(Shown(gallery.textName), PieceTitle::Of("lost_07"));
  EXPECT_EQ(Shown(gallery.textPlace), "2 / 2");
  EXPECT_FALSE(gallery.buttonRetry->sceneObject().activeInHierarchy());
  // Called directly, past the hidden button, so Retry itself has to refuse a piece without a
  // design.
  gallery.Retry();
  // A second of frames lets a delayed start happen before the count is read.
  Run(1);
  EXPECT_EQ(turnedAgain, 0);
  // The next piece shows whole again.
  gallery.NextProduct();
  EXPECT_TRUE(StandShows(gallery));
  EXPECT_EQ(Shown(gallery.textAccuracy), "100%");
  EXPECT_TRUE(gallery.buttonRetry->sceneObject().activeInHierarchy());
  // The same call and wait now count once, which shows that the zero above came from the missing
  // design and not from an unconnected hook.
  gallery.Retry();
  Run(1);
  EXPECT_EQ(turnedAgain, 1);
}

TEST_F(GalleryTest, ExportSaysWhereTheModelWentUntilThePieceChanges) {
  WoodturningCollection& gallery = Open({Kept("vase_01"), Kept("bowl_01")});
  EXPECT_EQ(Shown(gallery.textExported), "-");
  gallery.ExportWithNotice();
  // The file name is built from the piece's id, and the notice must repeat this full path exactly.
  const std::string model = (dataDir / "woodturning_vase_01.glb").string();
  ASSERT_TRUE(std::filesystem::exists(model));
  EXPECT_EQ(Shown(gallery.textExported), "MODEL SAVED TO\n" + model);
  gallery.NextProduct();
  EXPECT_EQ(Shown(gallery.textExported), "-");
}

}  // namespace
}  // namespace ws
