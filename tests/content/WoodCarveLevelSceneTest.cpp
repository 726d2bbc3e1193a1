// The woodcarve level as the game builds it, cut by the built-in player's
// finger: on every shipped level one region stays on the board, the one
// holding the target's centre, and every piece let go lies outside the outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "board/RegionSearch.h"
#include "board/WoodBoardDetachedPiece.h"
#include "content/art/GameAssets.h"
#include "content/WoodCarveAutoPlayer.h"
#include "content/carve/WoodCarveCleanPlayer.h"
#include "content/carve/WoodCarveLevelScene.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "geometry/PolygonExtension.h"
#include "services/ProcessState.h"
#include "woodcarve/WoodCarveCutStep.h"
#include "woodcarve/WoodCarveLevelHandler.h"

namespace ws {
namespace {

// Even-odd test: it counts the edges crossed by a ray from `p` towards +x, and an odd count means
// inside. For a square from 0 to 2 and the point (1, 1), only the right side is crossed. Edges
// that do not straddle p.y are skipped, which also keeps level edges out of the division.
bool Inside(const std::vector<Vector2>& ring, Vector2 p) {
  bool inside = false;
  // `j` trails `i` by one and starts at the last point, so the closing edge is included.
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
        p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
      inside = !inside;
  return inside;
}

// Shortest distance from `p` to the outline, whether `p` is inside or outside. Neighbouring points
// must differ, as the edge's squared length is a divisor, and an empty ring gives back the large
// starting value.
float DistanceToRing(const std::vector<Vector2>& ring, Vector2 p) {
  float best = 1e9f;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
    // The clamp keeps the nearest point on the edge itself. For an edge from (0, 0) to (4, 0) and
    // the point (6, 1), t is 1.5 and becomes 1, so the distance is taken to (4, 0), about 2.24.
    const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::length(p - (a + t * (b - a))));
  }
  return best;
}

// Whether board point `p` lies in the material of `blocks`.
template <class Blocks>
bool InMaterial(const Blocks& blocks, Vector2 p) {
  for (const DestructibleBlock& block : blocks) {
    // Starts afresh for each block, so a hole cancels only a ring of its own block: a point in
    // both is flipped twice and ends up outside.
    bool inside = false;
    for (const IntPolygon& polygon : block.polygons()) {
      std::vector<Vector2> ring;
      for (IntPoint q : polygon) ring.push_back(PolygonExtension::ToVector2(q));
      if (Inside(ring, p)) inside = !inside;  // holes wound inside their rings
    }
    if (inside) return true;
  }
  return false;
}

TEST(WoodCarveLevelScene, AfterThePlayersCutOneRegionStaysTheCentresAndEveryPieceLiesOutside) {
  const auto levels = WoodCarveLevelScene::Levels(WOODSHOP_ASSETS_DIR, "");
  ASSERT_GE(levels.size(), 12u);
  for (const auto& level : levels) {
    SCOPED_TRACE(level->id);
    ProcessState::Reset(3);
    Screen::SetSize(540, 1170);
    GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
    // Declared before the scene that is given it, so the clock is still alive when the scene is
    // destroyed.
    ManualClock clock;
    Scene scene(clock);
    WoodCarveLevelHandler* handler = WoodCarveLevelScene::Build(scene, level);
    ASSERT_TRUE(handler && handler->stepCut);
    WoodCarveCutStep& cut = *handler->stepCut;
    // The dust off first, by the built-in player's finger.
    ASSERT_TRUE(handler->stepClean);
    ASSERT_TRUE(WoodCarveCleanPlayer::Play(*handler->stepClean, [&] { FrameDriver::Step(scene, &clock, 1.0f / 60); },
                                           1.0f / 60));
    const float seconds = WoodCarveAutoPlayer::HoldUntilRound(cut, WoodCarveAutoPlayer::FingerOnTheBoard(),
                                                              [&] { FrameDriver::Step(scene, &clock, 1.0f / 60); });
    ASSERT_GT(seconds, 0);
    // The tool moves at a steady speed, so the time is length over speed to within a frame: a path
    // of 60 at speed 12 would take 5 seconds.
    EXPECT_NEAR(seconds, cut.PathLength() / cut.latheMoveSpeed, 1.0f / 60);

    const DestructibleTerrain& board = *cut.contact->wood;
    // The search works on a copy, so the board examined below is as the cut left it.
    std::vector<DestructibleBlock> blocks(board.blocks().begin(), board.blocks().end());
    RegionSearch search;
    EXPECT_EQ(search.Run(blocks, board.resolutionX), 1) << "one region stays";
    const float s = level->TargetScale();
    const Vector2 offset = cut.contact->offset;
    // Level points are scaled and then shifted to reach board space: with a scale of 3 and an
    // offset of (10, 10), the centre (1, 2) lands on (13, 16).
    EXPECT_TRUE(InMaterial(board.blocks(), offset + s * level->center)) << "the region that stays holds the centre";
    std::vector<Vector2> outline;
    for (Vector2 p : level->points) outline.push_back(offset + s * p);
    for (const DestructibleBlock& block : board.blocks())
      for (const IntPolygon& ring : block.polygons())
        for (IntPoint q : ring) ASSERT_TRUE(Inside(outline, PolygonExtension::ToVector2(q)));
    // Without a single piece the loops below would pass having checked nothing.
    ASSERT_FALSE(cut.contact->detachedPieces.empty());
    for (const auto& piece : cut.contact->detachedPieces)
      for (const DestructibleBlock& block : piece->blocks())
        for (const IntPolygon& ring : block.polygons())
          for (IntPoint q : ring) {
            const Vector2 p = PolygonExtension::ToVector2(q);
            // Pieces border on the outline, so a corner may fall slightly inside it; one that lies
            // deeper than 0.05 means the cut took material from the target.
            ASSERT_FALSE(Inside(outline, p) && DistanceToRing(outline, p) > 0.05f) << "a piece inside at " << p.x << ", " << p.y;
          }
  }
}

}  // namespace
}  // namespace ws
