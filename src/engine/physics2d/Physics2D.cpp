/*
 * Holds the project-wide layer matrix and forwards ray casts and Transform syncs to the active
 * scene's physics world. Each of the 32 layers has a mask whose bit n is set when it meets layer
 * n, and a pair is written into both masks so the matrix stays symmetric. A change raises a
 * version number, which the worlds compare with the one they last saw.
 */
#include "engine/physics2d/Physics2D.h"

#include <array>

#include "engine/ProcessValues.h"
#include "engine/Scene.h"

namespace ws {
namespace {
std::array<uint32_t, 32> AllCollide() {
  std::array<uint32_t, 32> m{};
  m.fill(0xFFFFFFFFu);
  return m;
}
std::array<uint32_t, 32> gLayerMasks = AllCollide();
// Only rises, so that a world always notices a change of the matrix.
uint32_t gMatrixVersion = 0;
[[maybe_unused]] const bool kMatrixRegistered = ProcessValues::Register([] {
  gLayerMasks = AllCollide();
  ++gMatrixVersion;
});

bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  Scene* scene = Scene::Active();
  if (!scene) return {};
  return scene->System<Physics2DWorld>().Raycast(origin, direction, distance, layerMask);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  // In builds without asserts the next line turns a bad index into no change, which also keeps the
  // shifts below within 32 bits.
  assert(ValidLayer(a) && ValidLayer(b) && "layer index out of range");
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  if (ignore) {
    // Ignoring layers 3 and 5 clears bit 5 of mask 3 and bit 3 of mask 5.
    gLayerMasks[static_cast<size_t>(a)] &= ~(1u << b);
    gLayerMasks[static_cast<size_t>(b)] &= ~(1u << a);
  } else {
    gLayerMasks[static_cast<size_t>(a)] |= 1u << b;
    gLayerMasks[static_cast<size_t>(b)] |= 1u << a;
  }
  ++gMatrixVersion;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (gLayerMasks[static_cast<size_t>(a)] & (1u << b)) == 0;
}

void Physics2D::ResetLayerCollisions() {
  gLayerMasks.fill(0xFFFFFFFFu);
  ++gMatrixVersion;
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  // A layer out of range counts as layer 0, as it does in the world's own layer test.
  return ValidLayer(layer) ? gLayerMasks[static_cast<size_t>(layer)] : gLayerMasks[0];
}

void Physics2D::SyncTransforms() {
  if (Scene* scene = Scene::Active()) scene->System<Physics2DWorld>().SyncTransforms();
}

uint32_t Physics2D::matrixVersion() { return gMatrixVersion; }

}  // namespace ws
