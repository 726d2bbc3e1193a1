#pragma once
// A collider made of a mesh's triangles, placed by its object's Transform.
// It answers ray casts against itself; both faces of a triangle count.
#include <limits>
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Mesh.h"
#include "engine/physics3d/RaycastHit.h"

namespace ws {

class MeshCollider : public Component {
 public:
  // The triangles hit; read at every cast, so edits show at once.
  std::shared_ptr<Mesh> sharedMesh;

  // Closest hit of a world ray (direction need not be unit) within
  // `maxDistance`; false when disabled, inactive, without a mesh, or missed.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity()) const;
};

}  // namespace ws
