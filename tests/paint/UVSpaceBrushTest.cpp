#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <unordered_map>

#include "PaintScene.h"
#include "paint/RenderTextureUtility.h"

namespace ws::paint_test {
namespace {

// The stamp as the brush material's contract states it, nothing left out: every covered
// texel shaded, the scratch texture copied whole.
struct ReferencePass {
  static constexpr const char* kName = "Test/FullBrush";
  RenderTexture paint{512, 512, 16};
  RenderTexture scratch{512, 512, 16};
  Material brush{kName};
  ReferencePass() {
    auto shader = std::make_unique<UVSpaceBrushShader>();
    shader->limitToBand = false;
    Graphics::RegisterShader(kName, std::move(shader));
  }
  ~ReferencePass() { Graphics::UnregisterShader(kName); }
  void Run(const Mesh& mesh, int pass) {
    RenderTexture* previous = Graphics::GetRenderTarget();
    Graphics::SetRenderTarget(&scratch);
    Graphics::DrawMeshNow(mesh, Matrix4x4(1), brush, pass);
    Graphics::SetRenderTarget(previous);
    Graphics::CopyTexture(scratch, paint);
  }
};

class BandedStampTest : public ::testing::TestWithParam<uint32_t> {};

// Random stamps of both passes, spins and sizes, on random pieces, one rebuilt in place
// halfway: the band-limited stamp with its rectangle copy gives the reference's texels.
TEST_P(BandedStampTest, MatchesTheFullPassAndTheWholeCopy) {
  std::mt19937 rng(GetParam());
  PaintScene scene;
  ReferencePass reference;
  Mesh refMesh;
  int changed = 0;
  for (int piece = 0; piece < 2; ++piece) {
    std::mt19937 shape(GetParam() * 7919u + static_cast<uint32_t>(piece));
    BuildRandomPiece(scene.mesh, shape, Uniform(rng, 4.0f, 8.0f));
    refMesh = scene.mesh;
    for (int s = 0; s < 8; ++s) {
      const float spin = Uniform(rng, 0, 360);
      const Color color(Uniform(rng, 0, 1), Uniform(rng, 0, 1), Uniform(rng, 0, 1), Uniform(rng, 0.2f, 1));
      const Texture2D before = [&] {
        Texture2D t(512, 512);
        Graphics::CopyTexture(scene.paint, t);
        return t;
      }();
      int pass;
      if (s % 2 == 0) {
        pass = UVSpaceBrushShader::kScreenPass;
        const Vector2 touch(Uniform(rng, -40, PaintScene::kScreenW + 40), Uniform(rng, -40, PaintScene::kScreenH + 40));
        const float size = Uniform(rng, 20, 300);
        BrushStamp::SetScreenStamp(scene.brush, scene.Screen(touch, size, color, spin, scene.paint));
        BrushStamp::SetScreenStamp(reference.brush, scene.Screen(touch, size, color, spin, reference.paint));
      } else {
        pass = UVSpaceBrushShader::kProjectorPass;
        const Vector3 aim(Uniform(rng, -1, 1), Uniform(rng, -3, 3), scene.distance + Uniform(rng, -1, 1));
        const Vector3 from = aim + glm::normalize(Vector3(Uniform(rng, -1, 1), Uniform(rng, -1, 1), -1)) *
                                       Uniform(rng, 1.5f, 4.0f);
        BrushStamp::SetProjectorStamp(scene.brush, scene.Projector(from, aim, color, spin, scene.paint));
        BrushStamp::SetProjectorStamp(reference.brush, scene.Projector(from, aim, color, spin, reference.paint));
      }
      const uint64_t versionBefore = scene.paint.Version();
      const RectInt touched = PaintPass::RenderUVSpace(scene.mesh, scene.brush, pass, scene.paint, scene.scratch);
      reference.Run(refMesh, pass);
      // The upload sends only the rectangle: every texel the stamp changed (its gutter too) lies in it.
      for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
          if (before.Pixels()[static_cast<size_t>(y * 512 + x)] != scene.paint.Pixels()[static_cast<size_t>(y * 512 + x)]) {
            ASSERT_TRUE(x >= touched.x && x < touched.x + touched.width && y >= touched.y && y < touched.y + touched.height)
                << "piece " << piece << " stamp " << s << ": texel " << x << ", " << y << " outside the rectangle";
          }
      const std::optional<RectInt> sent = scene.paint.ChangedSince(versionBefore);
      ASSERT_TRUE(sent.has_value()) << "a stamp marks its rectangle, not the whole paint";
      EXPECT_EQ(sent->x, touched.x);
      EXPECT_EQ(sent->y, touched.y);
      EXPECT_EQ(sent->width, touched.width);
      EXPECT_EQ(sent->height, touched.height);
      ASSERT_TRUE(SameTexels(scene.paint, reference.paint)) << "piece " << piece << " stamp " << s << ": "
                                                            << CountDifferent(scene.paint, reference.paint);
      ASSERT_TRUE(SameTexels(scene.paint, scene.scratch)) << "the rectangle copy left the paint unlike a whole copy";
      changed += CountDifferent(before, scene.paint);
    }
  }
  EXPECT_GT(changed, 2000) << "the stamps must paint for the comparison to mean anything";
  EXPECT_EQ(scene.Shader().positionMap().BuildCount(), 2) << "one raster per mesh version";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BandedStampTest, ::testing::Values(1u, 2u, 3u, 17u, 404u, 2024u));

// Texel index to the object-space point it shows.
std::unordered_map<uint32_t, Vector3> PointsOf(const PaintPositionMap& map) {
  std::unordered_map<uint32_t, Vector3> points;
  for (const PaintTexel& t : map.Texels()) points[t.index] = t.position;
  return points;
}

TEST(ScreenStampTest, NearACornerPaintsOnlyTheOnScreenPartOfTheBrush) {
  PaintScene scene;
  scene.distance = 4.5f;  // close enough that the piece covers the screen's corner
  std::mt19937 shape(5);
  BuildRandomPiece(scene.mesh, shape, 8);
  for (auto& v : scene.mesh.vertices) v.y *= 2, v.z *= 2;
  scene.mesh.MarkChanged();

  const Vector2 corner(6, 9);
  const float size = 80;
  scene.StampScreen(corner, size, Color(1, 0, 0, 1));
  const auto points = PointsOf(scene.Shader().positionMap());
  const Matrix4x4 clip = scene.projection * scene.view * scene.PieceToWorld(0);
  int painted = 0;
  for (size_t i = 0; i < scene.paint.Pixels().size(); ++i) {
    if (scene.paint.Pixels()[i].a == 0) continue;
    ++painted;
    const Vector4 h = clip * Vector4(points.at(static_cast<uint32_t>(i)), 1);
    const Vector2 s = Vector2(h) / h.w * 0.5f + 0.5f;
    ASSERT_GE(s.x, 0);
    ASSERT_GE(s.y, 0);
    ASSERT_LE(s.x * PaintScene::kScreenW, corner.x + size / 2 + 0.01f);
    ASSERT_LE(s.y * PaintScene::kScreenH, corner.y + size / 2 + 0.01f);
  }
  EXPECT_GT(painted, 20);

  // The same stamp with its clamp left at the full rectangle also paints the piece off screen.
  RenderTexture paint(512, 512), scratch(512, 512);
  BrushStamp::SetScreenStamp(scene.brush, scene.Screen(corner, size, Color(1, 0, 0, 1), 0, paint));
  const Vector4 rect = scene.brush.GetVector(Shader::PropertyToID("_BrushUVRect"));
  scene.brush.SetVector("_BrushUVClamp", Vector4(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w));
  PaintPass::RenderUVSpace(scene.mesh, scene.brush, UVSpaceBrushShader::kScreenPass, paint, scratch);
  int unclamped = 0;
  for (const Color32 c : paint.Pixels()) unclamped += c.a != 0;
  EXPECT_GT(unclamped, painted + 20);
}

TEST(ProjectorStampTest, PaintsOnlyFacesTurnedTowardsTheCan) {
  PaintScene scene;
  std::mt19937 shape(11);
  BuildRandomPiece(scene.mesh, shape, 6);
  // From straight beside the upright piece, 4 units off: the cone takes in both sides of it.
  const Vector3 can(0, 0, scene.distance - 4), aim(0, 0, scene.distance);
  BrushStamp::SetProjectorStamp(scene.brush, scene.Projector(can, aim, Color(0, 0, 1, 1), 0, scene.paint));
  PaintPass::RenderUVSpace(scene.mesh, scene.brush, UVSpaceBrushShader::kProjectorPass, scene.paint, scene.scratch);

  const Matrix4x4 toCan = LookFrom(can, aim) * scene.PieceToWorld(0);
  const Vector3 canInPiece = Vector3(glm::inverse(scene.PieceToWorld(0)) * Vector4(can, 1));
  const Matrix4x4 clip = glm::scale(BrushStamp::ProjectorMatrix(), Vector3(1, 1, -1)) * toCan;
  int painted = 0, awayInCone = 0;
  for (const PaintTexel& t : scene.Shader().positionMap().Texels()) {
    const bool facing = glm::dot(t.normal, canInPiece - t.position) > 0;
    const bool isPainted = scene.paint.Pixels()[t.index].a != 0;
    const Vector4 h = clip * Vector4(t.position, 1);
    const Vector2 s = Vector2(h) / h.w * 0.5f + 0.5f;
    const bool inCone = h.w > 0 && s.x > 0.45f && s.x < 0.55f && s.y > 0.45f && s.y < 0.55f;
    if (isPainted) {
      ++painted;
      EXPECT_TRUE(facing) << "texel " << t.index << " faces away from the can";
    }
    if (!facing && inCone) ++awayInCone;
  }
  EXPECT_GT(painted, 500);
  EXPECT_GT(awayInCone, 500) << "the far side lies in the cone too";
}

// After the paint is cleared, a stamp does not bring back what the scratch texture still
// holds from before: the texels the stamp leaves keep the cleared paint.
TEST(ScreenStampTest, AStampAfterAClearBringsNoOldPaintBack) {
  PaintScene scene;
  std::mt19937 shape(3);
  BuildRandomPiece(scene.mesh, shape, 7);
  scene.StampScreen({270, 300}, 120, Color(1, 0, 0, 1));
  const int first = static_cast<int>(std::count_if(scene.paint.Pixels().begin(), scene.paint.Pixels().end(),
                                                   [](Color32 c) { return c.a != 0; }));
  ASSERT_GT(first, 100);
  RenderTextureUtility::ClearRenderTextureColor(&scene.paint);
  scene.StampScreen({270, 900}, 120, Color(0, 1, 0, 1));
  int red = 0, green = 0;
  for (const Color32 c : scene.paint.Pixels()) {
    red += c.a != 0 && c.r > c.g;
    green += c.a != 0 && c.g > c.r;
  }
  EXPECT_EQ(red, 0);
  EXPECT_GT(green, 100);
  EXPECT_TRUE(SameTexels(scene.paint, scene.scratch));
}

// What the log shader reads where the piece's surface meets the edge of its
// texture area (the wrap of the circumference, the piece's ends): a filtered
// read there takes in texels beyond that edge, which must hold the paint of
// the texel beside them, not transparent black (a dark line down the band).
TEST(ScreenStampTest, PaintReadsWholeUpToTheWrapAndTheEnds) {
  PaintScene scene;
  scene.paint.wrapMode = TextureWrapMode::Repeat;
  constexpr int kSegments = 50;
  std::vector<Vector2> edge;
  for (int k = 0; k <= 20; ++k) edge.emplace_back(-3.0f + 0.3f * static_cast<float>(k), 1.0f);
  TurningMeshBuilder::BuildMesh(scene.mesh, edge, Vector2(0), 6, 1.8f, kSegments);
  // Turned half a turn, the wrap faces the camera; one solid stamp covers the whole front.
  auto solid = std::make_shared<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) solid->SetPixel(x, y, Color(1, 1, 1, 1));
  solid->Apply();
  scene.dot = solid;
  const Color paint(0.2f, 0.6f, 0.9f, 1);
  scene.StampScreen({270, 585}, 2000, paint, 180);

  // Points of the surface just inside each edge, in texture coordinates: beside the
  // wrap from both sides (columns 0 and n of every ring), and at both ends.
  const Vector2 texel(1.0f / 512);
  std::vector<Vector2> reads;
  const auto uvAt = [&](size_t ring, int column) { return scene.mesh.uv[ring * (kSegments + 1) + static_cast<size_t>(column)]; };
  for (size_t k = 0; k < edge.size(); ++k) {
    reads.push_back(uvAt(k, 0) + Vector2(0, 0.01f) * texel);
    reads.push_back(uvAt(k, kSegments) - Vector2(0, 0.01f) * texel);
  }
  for (int j = 0; j <= kSegments; j += 5)
    if (std::abs(j - kSegments / 2) > kSegments / 4) {  // the front half, turned to the camera
      reads.push_back(uvAt(0, j) + Vector2(0.01f, 0) * texel);
      reads.push_back(uvAt(edge.size() - 1, j) - Vector2(0.01f, 0) * texel);
    }
  for (const Vector2& uv : reads) {
    const Color c = scene.paint.Sample(uv.x, uv.y);
    EXPECT_GT(c.a, 0.99f) << "at " << uv.x << ", " << uv.y;
    EXPECT_NEAR(c.b, paint.b, 2.0f / 255) << "at " << uv.x << ", " << uv.y;
  }
}

}  // namespace
}  // namespace ws::paint_test
