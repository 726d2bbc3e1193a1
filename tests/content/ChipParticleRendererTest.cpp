/*
 * Runs a particle emitter for twenty frames and inspects the mesh that the flake renderer builds
 * from it, first without a picture and then with one. The emitter supplies the particles, the
 * renderer turns each into four vertices, and a frame must pass after the material changes before
 * the mesh shows it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "content/art/ChipParticleRenderer.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "services/ProcessState.h"
#include "level/ChipParticles.h"

namespace ws {
namespace {

// The flakes carry the peel's picture when their material has one, each its
// own strip of it, and fall back to the plain wood colour without one.
TEST(ChipParticleRendererTest, FlakesShowThePeelsPictureOrThePlainWood) {
  ProcessState::Reset();
  ManualClock clock;
  Scene scene(clock);
  auto& emitter = scene.CreateObject("Chips").AddComponent<ChipParticles>();
  auto& flakes = scene.CreateObject("Flakes").AddComponent<ChipParticleRenderer>();
  flakes.particles = &emitter;
  flakes.color = {0.8f, 0.6f, 0.4f, 1};
  emitter.Play();
  for (int i = 0; i < 20; ++i) FrameDriver::Step(scene, &clock, 1.0f / 60.0f);
  ASSERT_GT(emitter.particleCount(), 4);
  // This reference is read again after the material changes, so the renderer has to refill the
  // same mesh object, not swap in another.
  const auto& mesh = *flakes.GetComponent<MeshFilter>()->mesh;
  ASSERT_EQ(mesh.vertices.size(), static_cast<size_t>(emitter.particleCount()) * 4);
  ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
  EXPECT_GT(mesh.colors[0].r, mesh.colors[0].b) << "no picture: the wood's own colour";

  Texture2D peel(8, 8);
  auto material = std::make_shared<Material>("Woodshop/Particle");
  material->SetMainTexture(&peel);
  flakes.GetComponent<MeshRenderer>()->SetMaterial(material);
  FrameDriver::Step(scene, &clock, 1.0f / 60.0f);
  std::set<std::pair<float, float>> strips;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // The flake colour has red 0.8 and blue 0.4, so equal channels show that it no longer tints
    // the vertices.
    EXPECT_EQ(mesh.colors[i].r, mesh.colors[i].b) << "the picture is not tinted twice";
    EXPECT_GE(mesh.uv[i].x, 0.0f);
    EXPECT_LE(mesh.uv[i].x, 1.0f);
    EXPECT_GE(mesh.uv[i].y, 0.0f);
    EXPECT_LE(mesh.uv[i].y, 1.0f);
    // Vertices come in fours, so this takes the first corner of each flake. The set drops repeats,
    // and its size matches the flake count only if no two corners coincide.
    if (i % 4 == 0) strips.insert({mesh.uv[i].x, mesh.uv[i].y});
  }
  EXPECT_EQ(strips.size(), mesh.vertices.size() / 4) << "every flake shows its own strip";
}

}  // namespace
}  // namespace ws
