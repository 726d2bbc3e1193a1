#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/BoardAccuracy.h"
#include "board/LevelProperty.h"
#include "engine/Random.h"
#include "geometry/PolygonExtension.h"

namespace ws {
namespace {

// A 30 x 30 board of 2 x 2 blocks of 15, and a level whose 20 x 20 square outline
// lands on [5, 25] x [5, 25] of it (the level's larger side spans 27.5 units).
constexpr Vector2 kBoard{30, 30};
constexpr float kBlock = 15;

struct Rect {
  float x0, y0, x1, y1;
};

IntPolygon Ring(Rect r, bool hole = false) {
  std::vector<Vector2> points{{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
  if (hole) std::reverse(points.begin(), points.end());
  return PolygonExtension::ToPolygon(points);
}

// The material of `r` as the blocks hold it: cut along the seams, one piece a block.
DestructibleTerrain::PolygonData Board(Rect r) {
  DestructibleTerrain::PolygonData board;
  board.data.resize(4);
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 2; ++bx) {
      const Rect piece{std::max(r.x0, bx * kBlock), std::max(r.y0, by * kBlock), std::min(r.x1, (bx + 1) * kBlock),
                       std::min(r.y1, (by + 1) * kBlock)};
      if (piece.x0 < piece.x1 && piece.y0 < piece.y1) board.data[static_cast<size_t>(by * 2 + bx)].push_back(Ring(piece));
    }
  return board;
}

LevelProperty SquareLevel(size_t startAt = 0) {
  LevelProperty level;
  level.spriteSize = {27.5f, 27.5f};
  level.points = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  std::rotate(level.points.begin(), level.points.begin() + static_cast<std::ptrdiff_t>(startAt), level.points.end());
  return level;
}

// The target's top edge left uncut by `d`: the under-cut is 20 x d, so the error is 40 d.
Rect ShortBy(float d) { return {5, 5, 25, 25 - d}; }

TEST(BoardAccuracyTest, TheScoreFallsLinearlyFromFiftyToFourHundredFiftyOfError) {
  const struct {
    float error;
    float accuracy;
  } cases[] = {{0, 100}, {50, 100}, {150, 75}, {250, 50}, {410, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const auto board = Board(ShortBy(c.error / 40));
    EXPECT_NEAR(BoardAccuracy::Error(board, kBoard, SquareLevel()), c.error, 0.01f);
    EXPECT_NEAR(BoardAccuracy::ScoreForError(c.error, 0), c.accuracy, 0.01f);
  }
  EXPECT_EQ(BoardAccuracy::ScoreForError(450, 0), 0);
  EXPECT_EQ(BoardAccuracy::ScoreForError(900, 7.5f), 7.5f);
  EXPECT_EQ(BoardAccuracy::ScoreForError(250, 60), 60) << "the floor lifts any score below it";
}

// The clipper starts its rings anywhere; each is closed before it is measured, so the
// error is the same whichever point the outline and the board's pieces start on.
TEST(BoardAccuracyTest, TheErrorDoesNotDependOnWhereRingsStartOrHowTheBlocksCutTheBoard) {
  const auto board = Board(ShortBy(250.0f / 40));
  for (size_t start = 0; start < 4; ++start)
    EXPECT_NEAR(BoardAccuracy::Error(board, kBoard, SquareLevel(start)), 250, 0.01f) << start;
  DestructibleTerrain::PolygonData whole;
  whole.data = {{Ring(ShortBy(250.0f / 40))}, {}, {}, {}};
  EXPECT_NEAR(BoardAccuracy::Error(whole, kBoard, SquareLevel()), 250, 0.01f);
  EXPECT_EQ(BoardAccuracy::MergedBoard(board).size(), 1u) << "the seams merge into one ring";
}

TEST(BoardAccuracyTest, AnErrorOfFourHundredFiftyOrMoreShowsAFloorDrawnAnewEachTime) {
  Random::InitState(7);
  const auto fair = Board(ShortBy(250.0f / 40));
  const auto poor = Board(ShortBy(450.0f / 40));
  EXPECT_FLOAT_EQ(BoardAccuracy::CalculateAccuracy(fair, kBoard, SquareLevel()), 50);
  EXPECT_FLOAT_EQ(BoardAccuracy::CalculateAccuracy(fair, kBoard, SquareLevel()), 50) << "above the floor, the same";
  std::vector<float> floors;
  for (int i = 0; i < 8; ++i) {
    const float a = BoardAccuracy::CalculateAccuracy(poor, kBoard, SquareLevel());
    EXPECT_GE(a, BoardAccuracy::kFloorMin);
    EXPECT_LE(a, BoardAccuracy::kFloorMax);
    floors.push_back(a);
  }
  std::sort(floors.begin(), floors.end());
  EXPECT_EQ(std::unique(floors.begin(), floors.end()), floors.end()) << "below it, a new floor every time";
}

TEST(BoardAccuracyTest, ABoardWithNoMaterialScoresZeroWithoutTheFloor) {
  Random::InitState(3);
  DestructibleTerrain::PolygonData empty;
  EXPECT_EQ(BoardAccuracy::CalculateAccuracy(empty, kBoard, SquareLevel()), 0);
  empty.data.resize(4);
  EXPECT_EQ(BoardAccuracy::CalculateAccuracy(empty, kBoard, SquareLevel()), 0);
  empty.data[2].push_back({{0, 0}, {1, 1}, {2, 2}});  // a sliver with no area
  EXPECT_EQ(BoardAccuracy::CalculateAccuracy(empty, kBoard, SquareLevel()), 0);
}

// Holes: a hole listed last used to become the union's clip on its own, where
// non-zero fill filled it; and Area's measure has no sign, so the ring between a cut
// made wholly around the target and the target counted the target's area as well.
TEST(BoardAccuracyTest, HolesTakeTheirAreaAwayWhereverTheyAreListed) {
  const IntPolygon hole = Ring({12, 12, 18, 18}, /*hole=*/true);
  const float holeError = 2 * 36;
  const struct {
    const char* name;
    DestructibleTerrain::PolygonData board;
    float error;
  } cases[] = {
      {"hole last", {{{Ring({5, 5, 25, 25}), hole}}}, holeError},
      {"hole first", {{{hole, Ring({5, 5, 25, 25})}}}, holeError},
      {"hole in a block of its own, after", {{{Ring({5, 5, 25, 25})}, {hole}}}, holeError},
      {"cut wholly around the target", {{{Ring({4, 4, 26, 26})}}}, 2 * (22 * 22 - 20 * 20)},
      {"cut wholly inside the target", {{{Ring({6, 6, 24, 24})}}}, 2 * (20 * 20 - 18 * 18)},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(BoardAccuracy::Error(c.board, kBoard, SquareLevel()), c.error, 0.01f) << c.name;
}

}  // namespace
}  // namespace ws
