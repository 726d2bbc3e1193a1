/*
 * Exercises clearing, copying, blitting and mesh drawing, reading the texels back on the CPU. The
 * fixture registers a small shader program written in C++ under a name; materials made with that
 * name reach it through the Graphics calls, and it notes pass indices, the bound main texture and
 * the mesh's triangle count for the tests to compare. The shader registration and the active
 * target are static state that outlives a test, so the fixture undoes both afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Texture2D.h"

namespace ws {
namespace {

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// Pass 0: the source tinted by "_Tint"; pass 1: adds 10 to blue. Records what it saw.
class TintShader : public ShaderProgram {
 public:
  // Both pointers lead to members of the fixture, so the tests can read the record without going
  // through the program.
  std::vector<int>* passes;
  const Texture** lastMain;
  // Stays -1 until a mesh is drawn, which a drawn mesh of 0 triangles could not be mistaken for.
  int meshTriangles = -1;
  TintShader(std::vector<int>* p, const Texture** m) : passes(p), lastMain(m) {}
  int PassCount() const override { return 2; }
  void Blit(const BlitPass& p) override {
    passes->push_back(p.pass);
    static const int tint = Shader::PropertyToID("_Tint");
    *lastMain = p.material.mainTexture();
    auto out = p.destination.MutablePixels();
    for (int y = 0; y < p.destination.height(); ++y)
      for (int x = 0; x < p.destination.width(); ++x) {
        Color32& o = out[y * p.destination.width() + x];
        // In the last column x + 1 lies outside the texture, so the result there depends on the
        // source's edge handling; the tests check only the columns before it.
        if (p.pass == 0) {
          // Reads a neighbour: wrong if source and destination alias.
          o = ToColor32(p.source->GetPixel(x + 1, y) * p.material.GetColor(tint));
        } else {
          // The cast keeps the low 8 bits, so a blue of 250 would wrap round to 4.
          o.b = static_cast<uint8_t>(o.b + 10);
        }
      }
  }
  bool DrawMesh(const MeshPass& p) override {
    meshTriangles = static_cast<int>(p.mesh.triangles.size() / 3);
    p.target.MutablePixels()[0] = kGreen;
    return true;
  }
};

class GraphicsTest : public ::testing::Test {
 protected:
  std::vector<int> passes;
  const Texture* lastMain = nullptr;
  TintShader* shader = nullptr;
  void SetUp() override {
    auto s = std::make_unique<TintShader>(&passes, &lastMain);
    // Taken before the move, after which s can no longer be relied on to hold the program.
    shader = s.get();
    Graphics::RegisterShader("Test/Tint", std::move(s));
  }
  void TearDown() override {
    Graphics::UnregisterShader("Test/Tint");
    // Without this the next test could start with a pointer to a render texture that was local to
    // the last one.
    RenderTexture::active = nullptr;
  }
};

TEST_F(GraphicsTest, ClearTouchesOnlyTheActiveTarget) {
  RenderTexture a(2, 2, 16), b(2, 2);
  Graphics::SetRenderTarget(&a);
  const uint64_t v = a.Version();
  Graphics::Clear(false, true, Color(1, 0, 0, 1));
  EXPECT_EQ(a.GetPixel32(1, 1), kRed);
  EXPECT_EQ(b.GetPixel32(1, 1), Color32(0, 0, 0, 0));
  EXPECT_GT(a.Version(), v);
  Graphics::Clear(true, false, Color(0, 0, 0, 0), 0.5f);
  // Depth is kept in 16 bits: 0.5 * 65535 = 32767.5, stored as 32768. Index 3 is the last texel of
  // the 2 x 2 target.
  EXPECT_EQ(a.DepthPixels()[3], 32768);
  EXPECT_EQ(a.GetPixel32(0, 0), kRed) << "colour kept when only depth clears";
  Graphics::Clear(Color(0, 0, 0, 0));
  // The short form clears depth as well, to 1, which is 65535 in 16 bits.
  EXPECT_EQ(a.DepthPixels()[0], 65535);
  EXPECT_EQ(Graphics::GetRenderTarget(), &a);
  Graphics::SetRenderTarget(nullptr);
  Graphics::Clear(Color(1, 1, 1, 1));  // the screen: not ours, nothing happens
  EXPECT_EQ(a.GetPixel32(0, 0), Color32(0, 0, 0, 0));
}

TEST_F(GraphicsTest, CopyTextureWholeOrNothing) {
  RenderTexture paint(2, 2), snapshot(2, 2), small(1, 1);
  // Index 3 in a target 2 wide is x 1, y 1, the texel read back below.
  paint.MutablePixels()[3] = kBlue;
  Graphics::CopyTexture(paint, snapshot);
  EXPECT_EQ(snapshot.GetPixel32(1, 1), kBlue);
  Graphics::CopyTexture(paint, small);
  EXPECT_EQ(small.GetPixel32(0, 0), Color32(0, 0, 0, 0)) << "size mismatch copies nothing";
  Texture2D image(2, 2);
  Graphics::CopyTexture(paint, image);
  EXPECT_EQ(image.GetPixel32(1, 1), kBlue);
}

TEST_F(GraphicsTest, PlainBlitScales) {
  Texture2D src(2, 1);
  src.SetPixel32(0, 0, kRed);
  src.SetPixel32(1, 0, kBlue);
  src.filterMode = FilterMode::Point;
  RenderTexture dst(4, 2);
  Graphics::Blit(src, dst);
  // Column x samples the source at (x + 0.5) / 4. Columns 0 and 1 give 0.125 and 0.375, in the red
  // half; column 2 gives 0.625, in the blue half.
  EXPECT_EQ(dst.GetPixel32(0, 0), kRed);
  EXPECT_EQ(dst.GetPixel32(1, 1), kRed);
  EXPECT_EQ(dst.GetPixel32(2, 0), kBlue);
  src.filterMode = FilterMode::Bilinear;
  RenderTexture wide(4, 1);
  Graphics::Blit(src, wide);
  EXPECT_EQ(wide.GetPixel32(0, 0), kRed) << "clamped edge";
  // The centre of column 1 is at 1.5 / 4 = 0.375, or 0.75 in source texels, 0.25 past the red
  // centre at 0.5. Red is 255 * 0.75 = 191.25 and blue 63.75, stored as 191 and 64. Column 0 lands
  // at 0.25, before the first centre, so it stays pure red.
  EXPECT_EQ(wide.GetPixel32(1, 0), Color32(191, 0, 64, 255)) << "a quarter of the way to blue";
}

TEST_F(GraphicsTest, BlitRunsTheRegisteredPasses) {
  RenderTexture src(2, 1), dst(2, 1);
  src.MutablePixels()[0] = kRed;
  src.MutablePixels()[1] = Color32(255, 255, 255, 255);
  Material m("Test/Tint");
  m.SetColor("_Tint", Color(1, 0, 0, 1));
  Graphics::Blit(&src, dst, m, 0);
  EXPECT_EQ(passes, std::vector<int>{0});
  EXPECT_EQ(lastMain, &src) << "the source is bound as _MainTex";
  EXPECT_EQ(dst.GetPixel32(0, 0), kRed) << "texel 0 reads texel 1 tinted red";
  passes.clear();
  // Both passes write to the same target in order: pass 0 leaves red, then pass 1 raises its blue
  // from 0 to 10.
  Graphics::Blit(&src, dst, m);  // all passes
  EXPECT_EQ(passes, (std::vector<int>{0, 1}));
  EXPECT_EQ(dst.GetPixel32(0, 0), Color32(255, 0, 10, 255));
  passes.clear();
  Graphics::Blit(&src, dst, m, 5);
  EXPECT_TRUE(passes.empty()) << "no such pass: nothing runs";
}

TEST_F(GraphicsTest, PassReadingItsOwnTargetSeesTheOldTexels) {
  RenderTexture rt(3, 1);
  rt.MutablePixels()[0] = kRed;
  rt.MutablePixels()[1] = kGreen;
  rt.MutablePixels()[2] = kBlue;
  Material m("Test/Tint");
  // A white tint changes nothing, so only the shift decides the result: column 0 takes green from
  // column 1, and column 1 takes blue from column 2.
  m.SetColor("_Tint", Color(1, 1, 1, 1));
  Graphics::Blit(&rt, rt, m, 0);  // shifts left by one
  EXPECT_EQ(rt.GetPixel32(0, 0), kGreen);
  EXPECT_EQ(rt.GetPixel32(1, 0), kBlue);
}

TEST_F(GraphicsTest, UnknownShaderFallsBackToACopy) {
  RenderTexture src(2, 2), dst(2, 2);
  // Index 2 in a target 2 wide is x 0, y 1.
  src.MutablePixels()[2] = kGreen;
  Material m("Test/DoesNotExist");
  Graphics::Blit(&src, dst, m, 0);
  Graphics::Blit(&src, dst, m, 0);  // logs only the first time
  EXPECT_EQ(dst.GetPixel32(0, 1), kGreen);
  // The fallback registers nothing under the missing name.
  EXPECT_EQ(Graphics::FindShader("Test/DoesNotExist"), nullptr);
}

TEST_F(GraphicsTest, DrawMeshNowDrawsIntoTheActiveTarget) {
  Mesh mesh;
  mesh.vertices = {Vector3(0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
  mesh.triangles = {0, 1, 2};
  Material m("Test/Tint");
  RenderTexture target(2, 2);
  Graphics::DrawMeshNow(mesh, Matrix4x4(1.0f), m, 1);
  EXPECT_EQ(shader->meshTriangles, -1) << "no active target: nothing drawn";
  Graphics::SetRenderTarget(&target);
  const uint64_t v = target.Version();
  Graphics::DrawMeshNow(mesh, Matrix4x4(1.0f), m, 1);
  EXPECT_EQ(shader->meshTriangles, 1);
  EXPECT_EQ(target.GetPixel32(0, 0), kGreen);
  EXPECT_GT(target.Version(), v);
}

}  // namespace
}  // namespace ws
