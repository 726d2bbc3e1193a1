#pragma once
// A CPU shader ("Woodshop/VertexColor") for the spray can's label: one pass
// that places each vertex, after the draw matrix, directly in the target's
// -1..1 space and writes the vertex colours blended across each triangle
// (replacing what was there; no blending with the target). Texel centres on a
// shared edge go to one triangle only.
#include "engine/ShaderProgram.h"

namespace ws {

class VertexColorShader : public ShaderProgram {
 public:
  static constexpr const char* kName = "Woodshop/VertexColor";

  bool DrawMesh(const MeshPass& p) override;
};

}  // namespace ws
