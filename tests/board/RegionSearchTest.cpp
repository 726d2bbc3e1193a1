#include "board/RegionSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BoardFixture.h"
#include "board/BlockSimplification.h"
#include "engine/Random.h"

namespace ws {
namespace {

TEST(RegionSearch, PolygonsPairOnAnEqualEdgeInEitherDirection) {
  const IntPolygon a = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  struct Case {
    const char* what;
    IntPolygon b;
    bool pair;
  };
  const Case cases[] = {
      {"the neighbour's edge runs the other way", {{2, 0}, {4, 0}, {4, 2}, {2, 2}}, true},
      {"the same edge in the same order", {{2, 0}, {2, 2}, {3, 1}}, true},
      {"the closing edge", {{5, 5}, {0, 2}, {0, 0}}, true},
      {"only a corner in common", {{2, 2}, {4, 2}, {4, 4}}, false},
      {"an edge along the same line but shifted", {{2, 1}, {4, 1}, {4, 3}, {2, 3}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RegionSearch::IsPolygonPair(a, c.b), c.pair) << c.what;
}

// A polygon that reaches a seam at one point joins the lone polygon beyond it, whichever
// of the two blocks comes first.
TEST(RegionSearch, AJoinCountsBothWays) {
  const auto countOf = [](bool touchingOnTheLeft) {
    const std::vector<Vector2> apex = touchingOnTheLeft ? std::vector<Vector2>{{0.5f, 0.5f}, {3, 1.5f}, {0.5f, 2.5f}}
                                                        : std::vector<Vector2>{{5.5f, 0.5f}, {5.5f, 2.5f}, {3, 1.5f}};
    const std::vector<Vector2> square = touchingOnTheLeft
                                            ? std::vector<Vector2>{{4, 1}, {5, 1}, {5, 2}, {4, 2}}
                                            : std::vector<Vector2>{{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    std::vector<DestructibleBlock> blocks(2);
    BlockSimplification simplification;
    for (int x = 0; x < 2; ++x) {
      blocks[static_cast<size_t>(x)].Initialize(x, 0, x);
      simplification.SetBlockBounds(x, 0, 2, 1, 3'000'000);
      const bool apexHere = (x == 0) == touchingOnTheLeft;
      blocks[static_cast<size_t>(x)].UpdateGeometry(
          IntPolygons{PolygonExtension::ToPolygon(apexHere ? apex : square)}, 1, nullptr, simplification);
    }
    return RegionSearch().Run(blocks, 2);
  };
  EXPECT_EQ(countOf(true), 1);
  EXPECT_EQ(countOf(false), 1);
}

// A router's round: a closed channel cut around a square leaves the inside (holding the
// centre) on the board and frees the outside as one piece.
TEST(RegionSearch, AClosedChannelFreesTheOutsideAsOnePiece) {
  test::BoardFixture f;
  f.terrain.detachable = true;
  f.terrain.CalculateCenterBlockIndex({15, 15});
  const Vector2 corners[] = {{8, 9}, {22, 9}, {22, 21}, {8, 21}, {8, 9}};
  // Down onto the outline from above the board first, as the router comes in.
  f.Stroke({8, 33}, {8, 21});
  for (int side = 0; side < 4; ++side) {
    const Vector2 a = corners[side], b = corners[side + 1];
    for (int step = 0; step < 20; ++step)
      f.Stroke(a + (b - a) * (static_cast<float>(step) / 20), a + (b - a) * (static_cast<float>(step + 1) / 20));
    if (side < 3) EXPECT_TRUE(f.pieces.empty()) << "the round is still open after side " << side;
  }
  ASSERT_EQ(f.pieces.size(), 1u);
  EXPECT_EQ(f.terrain.currentRegionCount, 1) << "what stays hangs together";
  for (const DestructibleBlock& block : f.terrain.blocks())
    for (const IntPolygon& ring : block.polygons())
      for (const IntPoint p : ring) {
        const Vector2 v = PolygonExtension::ToVector2(p);
        ASSERT_TRUE(v.x > 8 && v.x < 22 && v.y > 9 && v.y < 21) << v.x << ", " << v.y;
      }
  EXPECT_NEAR(test::MaterialArea(f.terrain.blocks()), (14 - 1.2) * (12 - 1.2), 0.5);
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

double FaceArea(const DestructibleBlock& block) {
  const auto& v = block.faceVertexBuffer();
  const auto& t = block.faceIndexBuffer();
  double sum = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    sum += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x))) / 2;
  }
  return sum;
}

// A tool that plunges inside a block leaves a hole: it stays with the board and the face
// shows it.
TEST(RegionSearch, AHoleBelongsToTheRingAroundItAndTheFaceShowsIt) {
  for (const bool detachable : {true, false}) {
    test::BoardFixture f;
    f.terrain.detachable = detachable;
    f.terrain.CalculateCenterBlockIndex({22, 15});
    f.cutter.radius = 0.6f;
    EXPECT_TRUE(f.cutter.Clip({13.5f, 13.5f}));
    EXPECT_TRUE(f.pieces.empty()) << "a hole is no piece";
    const DestructibleBlock& block = f.terrain.blocks()[4 + 10 * 4];
    ASSERT_EQ(block.polygonCount(), 2);
    EXPECT_EQ(block.holeOwners()[0] + block.holeOwners()[1], -1) << "one ring, one hole it owns";
    const double hole = 10 * 0.6 * 0.6 * std::sin(2 * kPi / 10) / 2;
    EXPECT_NEAR(FaceArea(block), 9 - hole, 1e-3);
    // The next stroke joins the hole to the outline: one notch, no piece either.
    f.Stroke({13.5f, 13.5f}, {13.5f, 11});
    EXPECT_TRUE(f.pieces.empty());
    EXPECT_NEAR(test::MaterialArea(f.terrain.blocks()), 900 - hole - 2.5 * 1.2, 0.05);
  }
}

TEST(RegionSearch, AnIslandCutFreeInsideOneBlockIsAPiece) {
  test::BoardFixture f(4, 9);
  f.terrain.detachable = true;
  f.terrain.CalculateCenterBlockIndex({30, 30});
  const Vector2 centre(13.5f, 13.5f);
  Vector2 last = centre + Vector2(2.5f, 0);
  for (int k = 1; k <= 24; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / 24;
    const Vector2 next = centre + 2.5f * Vector2(std::cos(a), std::sin(a));
    f.Stroke(last, next);
    last = next;
  }
  ASSERT_EQ(f.pieces.size(), 1u);
  EXPECT_NEAR(f.pieces[0]->center.x, 13.5f, 1e-4);
  // The board keeps its hole: one ring and one hole in that block, nothing cut away beside it.
  EXPECT_EQ(f.terrain.blocks()[1 + 4 * 1].polygonCount(), 2);
}

// After every stroke of a long wandering cut, what the board keeps of its regions is
// what a search of every block finds.
TEST(RegionSearch, ACutsQuickAnswerIsTheFullSearchsAnswer) {
  for (uint64_t seed : {3u, 11u, 29u}) {
    Random::InitState(seed);
    test::BoardFixture f(12, 2.5f);
    f.terrain.detachable = true;
    f.terrain.CalculateCenterBlockIndex({15, 15});
    Vector2 p(15, -2);
    for (int i = 0; i < 300; ++i) {
      const Vector2 q(std::clamp(p.x + Random::Range(-2.0f, 2.0f), -2.0f, 32.0f),
                      std::clamp(p.y + Random::Range(-1.5f, 2.5f), -2.0f, 32.0f));
      const size_t piecesBefore = f.pieces.size();
      f.cutter.BuildVertices(p, q);
      bool result = false;
      const bool reached = f.terrain.ExecuteClip(f.cutter, ClipType::Difference, result);
      p = q.y > 30 ? Vector2(Random::Range(0.0f, 30.0f), -2) : q;
      if (!reached) continue;  // off the board: no search
      std::vector<DestructibleBlock> copy(f.terrain.blocks().begin(), f.terrain.blocks().end());
      RegionSearch search;
      const int regions = search.Run(copy, 12);
      if (f.pieces.size() == piecesBefore)
        ASSERT_EQ(regions, f.terrain.currentRegionCount) << "seed " << seed << " stroke " << i;
      else
        ASSERT_LE(regions, 1) << "seed " << seed << " stroke " << i;
      for (size_t b = 0; b < copy.size(); ++b)
        ASSERT_TRUE(std::ranges::equal(copy[b].trackedBuffer(), f.terrain.blocks()[b].trackedBuffer()))
            << "seed " << seed << " stroke " << i << " block " << b;
    }
    EXPECT_FALSE(f.pieces.empty()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace ws
