/*
 * Checks paint textures that are borrowed from a shared pool, cleared and handed back, and the
 * shader that fills a mesh with its interpolated vertex colours. Both tests draw through the
 * global render target and set it back to null before their local textures go away.
 */
#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/RenderTexturePool.h"
#include "paint/PaintPass.h"
#include "paint/RenderTextureUtility.h"
#include "paint/VertexColorShader.h"

namespace ws {
namespace {

TEST(RenderTextureUtilityTest, PaintTexturesComeFromThePoolAndClearWithoutMovingTheTarget) {
  RenderTexture* rt = RenderTextureUtility::CreateRenderTexture(RenderTextureUtility::kPaintTextureSize);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->width(), 512);
  EXPECT_EQ(rt->height(), 512);
  EXPECT_EQ(rt->depth(), 16);
  EXPECT_EQ(rt->wrapMode, TextureWrapMode::Repeat);

  // Left dirty by an earlier level.
  RenderTexture other(4, 4);
  Graphics::SetRenderTarget(rt);
  Graphics::Clear(true, true, Color(1, 0, 0, 1), 0.25f);
  Graphics::SetRenderTarget(&other);
  RenderTextureUtility::ClearRenderTextureColor(rt);
  EXPECT_EQ(rt->GetPixel32(7, 9), Color32(0, 0, 0, 0));
  // Depth 0.25 is held in 16 bits: 0.25 * 65535 = 16383.75, rounded to 16384. The full clear below
  // puts back the far value, 65535.
  EXPECT_EQ(rt->DepthPixels()[5], 16384) << "the colour clear keeps depth";
  RenderTextureUtility::ClearRenderTexture(rt);
  EXPECT_EQ(rt->DepthPixels()[5], 65535);
  EXPECT_EQ(Graphics::GetRenderTarget(), &other);
  Graphics::SetRenderTarget(nullptr);

  // The pool is shared by the whole process, so the test relies on the change in its count.
  const int idle = RenderTexturePool::Instance().IdleCount();
  RenderTextureUtility::ReleaseRenderTexture(rt);
  EXPECT_EQ(RenderTexturePool::Instance().IdleCount(), idle + 1);
  RenderTexture* again = RenderTextureUtility::CreateRenderTexture(512);
  EXPECT_EQ(again, rt) << "the next level takes the pooled texture back";
  EXPECT_EQ(again->wrapMode, TextureWrapMode::Repeat);
  RenderTextureUtility::ReleaseRenderTexture(again);
}

// The spray can's label: a strip of colour keys laid straight into the -1..1 space.
TEST(VertexColorShaderTest, DrawsTheStripAcrossTheWholeLabel) {
  PaintPass::RegisterShaders();
  Mesh strip;
  const float keys[3] = {0, 0.5f, 1};
  const Color colors[3] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
  for (int j = 0; j < 3; ++j) {
    strip.vertices.push_back({2 * keys[j] - 1, -1, 0});
    strip.vertices.push_back({2 * keys[j] - 1, 1, 0});
    strip.colors.push_back(colors[j]);
    strip.colors.push_back(colors[j]);
    // Vertices 2j and 2j + 1 are the bottom and top of key j. Each later key closes a quad with
    // the one before: j = 1 adds triangles 0 1 2 and 1 3 2.
    if (j > 0) strip.triangles.insert(strip.triangles.end(), {2 * j - 2, 2 * j - 1, 2 * j, 2 * j - 1, 2 * j + 1, 2 * j});
  }
  RenderTexture label(64, 64);
  Material material(VertexColorShader::kName);
  Graphics::SetRenderTarget(&label);
  Graphics::DrawMeshNow(strip, Matrix4x4(1), material, 0);
  Graphics::SetRenderTarget(nullptr);
  for (const Color32 c : label.Pixels()) ASSERT_EQ(c.a, 255) << "no texel left out";
  // Colours are taken at texel centres and each half is 32 texels wide. Column 0 lies 0.5 / 32 of
  // the way from red to green, so red is 255 * 0.984 = 251 and green 4; column 16 lies at 16.5 /
  // 32, giving 124 and 131.
  EXPECT_EQ(label.GetPixel32(0, 30), Color32(251, 4, 0, 255));
  EXPECT_EQ(label.GetPixel32(16, 5), Color32(124, 131, 0, 255));
  EXPECT_EQ(label.GetPixel32(32, 60), Color32(0, 251, 4, 255));
  EXPECT_EQ(label.GetPixel32(63, 0), Color32(0, 4, 251, 255));
}

}  // namespace
}  // namespace ws
