#pragma once
// A CPU "shader": a class with numbered passes that write into a render
// texture, reading the properties the game sets on the material. Registered
// with Graphics under the material's shader name.
#include "engine/Math.h"

namespace ws {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// One full-texture pass: every texel of `destination` from `source`.
struct BlitPass {
  const Texture* source = nullptr;  // may be nullptr (a generator pass)
  RenderTexture& destination;
  const Material& material;
  int pass = 0;
};

// One mesh drawn at once into `target` (the active render target).
struct MeshPass {
  const Mesh& mesh;
  const Matrix4x4& matrix;  // object to clip space, before the material's own matrices
  RenderTexture& target;
  const Material& material;
  int pass = 0;
};

class ShaderProgram {
 public:
  virtual ~ShaderProgram() = default;
  // Number of passes; Blit with pass -1 runs them all in order.
  virtual int PassCount() const { return 1; }
  // A full-texture pass. The default copies the source unchanged.
  virtual void Blit(const BlitPass& p);
  // A mesh draw. The default draws nothing and returns false.
  virtual bool DrawMesh(const MeshPass& p);
};

}  // namespace ws
