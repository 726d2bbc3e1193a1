// The shipped patterns as they land on shipped pieces: laid by the pattern
// step over the lathe mesh, then read back from the paint texture along the
// piece's surface, around its widest ring and along its axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "content/finishing/FinishingPlayLevel.h"
#include "content/finishing/FinishingPlayScene.h"
#include "content/art/GameAssets.h"
#include "content/finishing/PaintStepScreens.h"
#include "economy/ButtonSelectPattern.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "paint/PaintPass.h"
#include "progress/ItemDataCollection.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningPatternPaintStep.h"

namespace ws {
namespace {

// A point of the surface and where it reads the paint.
struct SurfacePoint {
  Vector3 position;
  Vector2 uv;
};

class PatternOnPieceTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ProcessState::Reset();
    StoredSettings::SetCurrent(&settings_);
    Screen::SetSize(540, 1170);
    GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
    PaintPass::RegisterShaders();
    scene_ = std::make_unique<Scene>(clock_);
    UserData::Load(true);
    catalogue_ = std::make_shared<ItemDataCollection>(
        ItemDataCollection::Load(std::string(WOODSHOP_ASSETS_DIR) + "/catalogue.json", GameAssets::Instance()));
    scene_->CreateObject("ItemDataCollectionProxy").AddComponent<ItemDataCollectionProxy>().itemDataCollection =
        catalogue_;
    const std::string target = std::string(WOODSHOP_ASSETS_DIR) + "/targets/" + GetParam() + ".json";
    FinishingPlayLevel* level = FinishingPlayScene::Build(
        *scene_, {.assetsDir = WOODSHOP_ASSETS_DIR, .targetPath = target, .screenName = "WoodturningPatternUI"},
        &PaintStepScreens::Pattern);
    ASSERT_TRUE(level);
    step_ = dynamic_cast<WoodturningPatternPaintStep*>(level->step.Get());
    ASSERT_TRUE(step_);
    WoodShapeController* wood = scene_->FindObjectOfType<WoodShapeController>();
    ASSERT_TRUE(wood);
    segments_ = wood->circumferenceSegmentCount;
    mesh_ = wood->GetComponent<MeshFilter>()->mesh;
    ASSERT_TRUE(mesh_);
  }
  void TearDown() override {
    scene_.reset();
    StoredSettings::SetCurrent(nullptr);
  }

  // The side rings of the lathe mesh: ring k, column j (0 .. n, the last on the first's place).
  int Rings() const { return (static_cast<int>(mesh_->vertices.size()) - 2 * (segments_ + 2)) / (segments_ + 1); }
  SurfacePoint At(int k, int j) const {
    const size_t i = static_cast<size_t>(k * (segments_ + 1) + j);
    return {mesh_->vertices[i], mesh_->uv[i]};
  }
  float Radius(int k) const {
    const Vector3 p = At(k, 0).position;
    return std::hypot(p.y, p.z);
  }
  int WidestRing() const {
    int best = 0;
    for (int k = 1; k < Rings(); ++k)
      if (Radius(k) > Radius(best)) best = k;
    return best;
  }
  // Whether the pattern covers the paint where `uv` reads it.
  bool Covered(Vector2 uv) const { return step_->mainTexture->Sample(uv.x, uv.y).a > 0.5f; }

  // The lengths of the runs of covered and bare surface along a polyline of
  // surface points, walked in fine steps; `closed` joins the last to the first.
  // The first and last runs of an open line are cut by its ends and left out.
  std::vector<float> Runs(const std::vector<SurfacePoint>& line, bool closed) const {
    constexpr int kSteps = 64;
    std::vector<float> edges;  // distances along the line where coverage changes
    float along = 0;
    bool last = Covered(line.front().uv);
    const size_t n = closed ? line.size() : line.size() - 1;
    for (size_t i = 0; i < n; ++i) {
      const SurfacePoint& a = line[i];
      const SurfacePoint& b = line[(i + 1) % line.size()];
      const float length = glm::length(b.position - a.position);
      // A step of no length (the wrap) reads only its far end.
      for (int s = length > 1e-4f ? 1 : kSteps; s <= kSteps; ++s) {
        const float t = static_cast<float>(s) / kSteps;
        const bool now = Covered(glm::mix(a.uv, b.uv, t));
        if (now != last) edges.push_back(along + length * t);
        last = now;
      }
      along += length;
    }
    std::vector<float> runs;
    for (size_t i = 1; i < edges.size(); ++i) runs.push_back(edges[i] - edges[i - 1]);
    // Round the ring, the run across the start joins its two halves.
    if (closed && edges.size() >= 2) runs.push_back(along - edges.back() + edges.front());
    return runs;
  }

  MemoryStoredSettings settings_;
  ManualClock clock_;
  std::unique_ptr<Scene> scene_;
  std::shared_ptr<ItemDataCollection> catalogue_;
  WoodturningPatternPaintStep* step_ = nullptr;
  std::shared_ptr<Mesh> mesh_;
  int segments_ = 0;
};

// The checks of the checker pattern: equal all round the widest part (so a
// whole number of tiles meets itself at the texture's wrap, with no cell cut
// short there), and as long around as along the axis.
TEST_P(PatternOnPieceTest, CheckerCellsAreWholeAndSquareAroundTheWidestPart) {
  const ItemDataPattern* checker = catalogue_->GetPattern("pattern_checker");
  ASSERT_TRUE(checker);
  step_->UpdatePatternTexture(checker->texture, checker->scale);
  step_->UpdatePatternColor(Color(1, 1, 1, 1));

  const int widest = WidestRing();
  // Column n stands on column 0's place with the wrap's texture coordinate, so the
  // closing step of the ring has no length and reads across the wrap.
  std::vector<SurfacePoint> ring;
  for (int j = 0; j <= segments_; ++j) ring.push_back(At(widest, j));
  const std::vector<float> around = Runs(ring, true);
  ASSERT_GE(around.size(), 4u);
  const float mean = std::accumulate(around.begin(), around.end(), 0.0f) / static_cast<float>(around.size());
  for (float run : around) EXPECT_NEAR(run / mean, 1.0f, 0.1f) << "a cell cut short at the wrap";

  // Along the axis the texture runs evenly in x, so any whole run tells the cell's length.
  std::vector<SurfacePoint> axis;
  for (int k = 0; k < Rings(); ++k) {
    SurfacePoint p = At(k, segments_ / 2);
    p.position = Vector3(p.position.x, 0, 0);
    axis.push_back(p);
  }
  const std::vector<float> along = Runs(axis, false);
  ASSERT_GE(along.size(), 2u);
  const float length = std::accumulate(along.begin(), along.end(), 0.0f) / static_cast<float>(along.size());
  EXPECT_NEAR(mean / length, 1.0f, 0.1f) << "around " << mean << " along " << length << " at radius "
                                         << Radius(widest);
}

// Every shipped pattern repeats a whole number of times round the piece and
// keeps the tile's square shape at the widest part, the tiling read against the
// mesh's own layout: how far the texture runs round a ring and along the axis.
TEST_P(PatternOnPieceTest, EveryPatternRepeatsWholeTimesAroundWithSquareTiles) {
  const int widest = WidestRing();
  const float vAround = At(widest, segments_).uv.y - At(widest, 0).uv.y;
  const float circumference = 2 * kPi * Radius(widest);
  const SurfacePoint first = At(0, 0), last = At(Rings() - 1, 0);
  const float unitsPerU = (last.position.x - first.position.x) / (last.uv.x - first.uv.x);
  ASSERT_FALSE(catalogue_->itemDataPatterns.empty());
  for (const ItemDataPattern& p : catalogue_->itemDataPatterns) {
    const float repeats = p.scale.y * vAround;
    EXPECT_NEAR(repeats, std::round(repeats), 1e-3f) << p.id << " repeats " << repeats << " times round";
    const float tileAround = circumference / repeats, tileAlong = unitsPerU / p.scale.x;
    EXPECT_NEAR(tileAround / tileAlong, 1.0f, 0.1f) << p.id;
  }
}

// A pattern button shows the tile the way the upright piece shows it: where
// the piece faces the camera, the texture's x runs up the screen and its y
// across it to the right, so the icon is the tile mirrored about its diagonal.
TEST_P(PatternOnPieceTest, ThePatternIconShowsTheTileAsThePieceDoes) {
  const Camera& camera = *scene_->FindObjectOfType<Camera>();
  const Transform& piece = scene_->FindObjectOfType<WoodShapeController>()->transform();
  const int k = WidestRing();
  int front = 0;
  for (int j = 1; j < segments_; ++j)
    if (piece.TransformPoint(At(k, j).position).z < piece.TransformPoint(At(k, front).position).z) front = j;
  const auto screen = [&](int ring, int column) {
    return Vector2(camera.WorldToScreenPoint(piece.TransformPoint(At(ring, column).position)));
  };
  const int next = k + 1 < Rings() ? k + 1 : k - 1;
  const Vector2 alongU = (screen(next, front) - screen(k, front)) * (At(next, front).uv.x - At(k, front).uv.x);
  const Vector2 alongV = (screen(k, front + 1) - screen(k, front)) * (At(k, front + 1).uv.y - At(k, front).uv.y);
  EXPECT_GT(alongU.y, 4 * std::abs(alongU.x)) << "the texture's x runs up the screen";
  EXPECT_GT(alongV.x, 4 * std::abs(alongV.y)) << "its y runs to the right";

  Texture2D tile(3, 2);
  tile.SetPixel32(2, 0, Color32{255, 0, 0, 255});  // far along x
  tile.SetPixel32(0, 1, Color32{0, 0, 255, 255});  // along y
  const auto icon = ButtonSelectPattern::IconOf(&tile);
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->width(), 2);
  ASSERT_EQ(icon->height(), 3);
  const auto texel = [&](int x, int y) { return icon->Pixels()[static_cast<size_t>(y * icon->width() + x)]; };
  EXPECT_EQ(texel(0, 2), (Color32{255, 0, 0, 255})) << "up the icon";
  EXPECT_EQ(texel(1, 0), (Color32{0, 0, 255, 255})) << "to the icon's right";
}

INSTANTIATE_TEST_SUITE_P(ShippedPieces, PatternOnPieceTest,
                         ::testing::Values("common/bottle_01", "common/bowl_01", "special/urn_01"),
                         [](const auto& info) { return std::string(info.param).substr(std::string(info.param).find('/') + 1); });

}  // namespace
}  // namespace ws
