/*
 * Checks the meshes and materials that LatheDressing builds by reading their data, without drawing
 * anything. One helper tests that a mesh is well formed, and the first test runs it over the
 * machine, table, backdrop, chisel and seeded scraps. The other tests look at bounds, vertex
 * colours, shader names and texture pointers. Each test builds its own objects, so they can run in
 * any order.
 */
#include "content/art/LatheDressing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Shader.h"
#include "engine/Texture2D.h"

namespace ws {
namespace {

// A failed ASSERT leaves only this helper, so the caller still goes on to its next mesh; the trace
// puts the mesh's name on the failure.
void ExpectSound(const Mesh& m, const std::string& what) {
  SCOPED_TRACE(what);
  const size_t n = m.vertices.size();
  ASSERT_GT(n, 0u);
  EXPECT_EQ(m.normals.size(), n);
  EXPECT_EQ(m.uv.size(), n);
  EXPECT_EQ(m.colors.size(), n);
  ASSERT_EQ(m.triangles.size() % 3, 0u);
  ASSERT_GT(m.triangles.size(), 0u);
  for (int i : m.triangles) ASSERT_TRUE(i >= 0 && static_cast<size_t>(i) < n) << i;
  for (const auto& nrm : m.normals) ASSERT_NEAR(glm::length(nrm), 1.0f, 1e-3f);
  for (const auto& p : m.vertices) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// Both outlines start at y 0.8 and the taller ends at 3.2. The limits in the chisel test come from
// these numbers, so change them together.
const std::vector<std::vector<Vector2>> kBlades = {
    {{-0.3f, 0.8f}, {0.3f, 0.8f}, {0.3f, 2.7f}, {0, 3}, {-0.3f, 2.7f}},
    {{-0.1f, 0.8f}, {0.1f, 0.8f}, {0.1f, 3.2f}, {-0.1f, 3.2f}}};

TEST(LatheDressing, EveryMeshIsSound) {
  for (const auto& part : LatheDressing::LatheMachine()) ExpectSound(*part.mesh, part.name);
  ExpectSound(*LatheDressing::TableTopMesh(), "table");
  ExpectSound(*LatheDressing::BackdropMesh(), "backdrop");
  ExpectSound(*LatheDressing::ChiselMesh(kBlades), "chisel");
  for (uint32_t seed = 0; seed < 8; ++seed) {
    ExpectSound(*LatheDressing::PeelStripMesh(seed), "peel");
    ExpectSound(*LatheDressing::FlakeMesh(seed), "flake");
  }
}

// A part with any other name lands in the last branch and fails there unless it is the bed. With
// the log's ends at x -3.75 and 3.75, the headstock may reach in to -3.65 and the tailstock to
// 3.65.
TEST(LatheDressing, MachineFramesTheLogAndLeavesTheChiselPlaneFree) {
  const auto parts = LatheDressing::LatheMachine();
  ASSERT_EQ(parts.size(), 3u);
  for (const auto& part : parts) {
    const Vector3 lo = part.mesh->bounds.Min(), hi = part.mesh->bounds.Max();
    ASSERT_TRUE(part.material);
    EXPECT_EQ(part.material->shaderName, "Woodshop/Lit");
    if (part.name == "Headstock") {
      EXPECT_LE(hi.x, -3.75f + 0.1f);  // only the spur's point bites into the log's end
      EXPECT_LE(lo.x, -6.0f);
    } else if (part.name == "Tailstock") {
      EXPECT_GE(lo.x, 3.75f - 0.1f);
      EXPECT_GE(hi.x, 6.0f);
    } else {
      EXPECT_EQ(part.name, "Bed");
      EXPECT_LT(hi.y, -0.9f - 1.0f);  // below the log
      EXPECT_GT(lo.z, 0.0f);          // behind the chisel
      EXPECT_LT(lo.x, -3.75f);
      EXPECT_GT(hi.x, 3.75f);
    }
  }
}

// The bottom limit is 0.8 - 2.0 = -1.2, so more than two units of the model must hang below the
// blades.
TEST(LatheDressing, ChiselModelFollowsItsBladesWithTheHandleBelow) {
  const auto mesh = LatheDressing::ChiselMesh(kBlades);
  const Vector3 lo = mesh->bounds.Min(), hi = mesh->bounds.Max();
  EXPECT_NEAR(hi.y, 3.2f, 1e-4f);
  EXPECT_LT(lo.y, 0.8f - 2.0f);
  EXPECT_LT(hi.z, 0.3f);
}

// Averages the colours near each edge: for a height of 10, the vertices beyond y 4.9 and -4.9. The
// mesh needs vertices in both bands, because each sum is divided by its count.
TEST(LatheDressing, BackdropRunsFromCreamAtTheTopToApricotAtTheBottom) {
  const BackdropDef def;
  const auto mesh = LatheDressing::BackdropMesh(def);
  Color top(0), bottom(0);
  int nt = 0, nb = 0;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    if (mesh->vertices[i].y > 0.49f * def.size.y) top += mesh->colors[i], ++nt;
    if (mesh->vertices[i].y < -0.49f * def.size.y) bottom += mesh->colors[i], ++nb;
    EXPECT_NEAR(mesh->normals[i].z, -1.0f, 1e-6f);
  }
  top /= float(nt);
  bottom /= float(nb);
  EXPECT_NEAR(bottom.g, def.bottom.g, 0.02f);
  EXPECT_NEAR(top.b, def.top.b, 0.04f);
  EXPECT_GT(top.g, bottom.g + 0.05f);
}

// Textures are compared by address, so a material holding an equal copy would fail.
TEST(LatheDressing, MaterialsUseTheRenderersShaders) {
  Texture2D wood(4, 4), paint(4, 4);
  const auto log = LatheDressing::LogMaterial(&wood, &paint);
  EXPECT_EQ(log->shaderName, "Woodshop/Log");
  EXPECT_EQ(log->mainTexture(), &wood);
  EXPECT_EQ(log->GetTexture(Shader::PropertyToID("_PaintTex")), &paint);
  EXPECT_EQ(LatheDressing::ParticleMaterial(&wood)->shaderName, "Woodshop/Particle");
  EXPECT_EQ(LatheDressing::BackdropMaterial()->shaderName, "Woodshop/Unlit");
  EXPECT_EQ(LatheDressing::TableTopMaterial(&wood)->mainTexture(), &wood);
}

TEST(LatheDressing, ShapesAreTheSameForASeed) {
  EXPECT_EQ(LatheDressing::PeelStripMesh(3)->vertices, LatheDressing::PeelStripMesh(3)->vertices);
  EXPECT_NE(LatheDressing::PeelStripMesh(3)->vertices, LatheDressing::PeelStripMesh(4)->vertices);
  EXPECT_EQ(LatheDressing::FlakeMesh(5)->vertices, LatheDressing::FlakeMesh(5)->vertices);
}

}  // namespace
}  // namespace ws
