/*
 * Checks how a piece's id becomes the title a player reads. A test feeds tab-separated text to a
 * LocalizeManager through Table and then asks the static PieceTitle::Of, which gets only the id,
 * so the language data has to be built first. One test uses two handwritten rows, the other the
 * shipped table and the shipped collections.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "progress/LocalizeManager.h"
#include "services/ProcessState.h"
#include "woodturning/PieceTitle.h"
#include "woodturning/TargetLibrary.h"

namespace ws {
namespace {

class PieceTitleTest : public ::testing::Test {
 protected:
  void SetUp() override { ProcessState::Reset(); }
  void TearDown() override { ProcessState::Reset(); }
  void Table(std::string text) {
    auto& table = scene.CreateObject("LocalizeManager").AddComponent<LocalizeManager>();
    table.textAsset = std::move(text);
    table.BuildLanguageData();
  }
  ManualClock clock;
  Scene scene{clock};
};

// Pads with tabs up to kLanguageColumns cells, leaving the cells after the English one empty.
std::string RowOf(const std::string& key, const std::string& english) {
  std::string row = key + "\t" + english;
  for (int i = 2; i < kLanguageColumns; ++i) row += "\t";
  return row + "\n";
}

TEST_F(PieceTitleTest, APieceOwnRowComesBeforeItsShapeAndTheShapeBeforeCapitals) {
  Table(RowOf("piece_bottle", "BOTTLE") + RowOf("piece_bottle_02", "FLASK"));
  struct Case {
    const char* id;
    const char* title;
  };
  // bottle_01 has no row of its own and falls back to piece_bottle; egg_cup_01 has neither row, so
  // its number is dropped and the rest capitalised.
  for (const Case c : {Case{"bottle_01", "BOTTLE"}, Case{"bottle_02", "FLASK"}, Case{"egg_cup_01", "EGG CUP"},
                       Case{"spindle", "SPINDLE"}})
    EXPECT_EQ(PieceTitle::Of(c.id), c.title) << c.id;
}

TEST_F(PieceTitleTest, EveryShippedPieceHasATitleOfItsOwn) {
  std::ifstream lang(std::string(WOODSHOP_ASSETS_DIR) + "/lang.tsv", std::ios::binary);
  std::stringstream text;
  text << lang.rdbuf();
  Table(text.str());
  std::set<std::string> titles;
  int pieces = 0;
  for (const char* list : {"common", "special"})
    for (const auto& target : TargetLibrary::LoadCollection(WOODSHOP_ASSETS_DIR, list).patternContructors) {
      ++pieces;
      const std::string title = PieceTitle::Of(target->id);
      EXPECT_TRUE(titles.insert(title).second) << target->id << " reads like another piece";
      // An open vessel is named for its shape only when it is wider than it is tall.
      float length = 0, radius = 0;
      // Length is counted from x = -3.75, and radius is the depth below the axis, as points have y
      // <= 0.
      for (const Vector2& p : target->points) {
        length = std::max(length, p.x + 3.75f);
        radius = std::max(radius, -p.y);
      }
      for (const char* open : {"BOWL", "DISH", "PLATE", "CUP"})
        if (title == open) EXPECT_GE(2 * radius, length) << target->id << " is too tall to be a " << open;
    }
  // Keeps the loop from passing on empty collections.
  EXPECT_GT(pieces, 10);
}

}  // namespace
}  // namespace ws
