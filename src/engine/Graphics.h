#pragma once
// The off-screen drawing of the engine, on the CPU: the active render target,
// clears, whole-texture copies, blits (plain or through a material's shader
// pass) and immediate mesh draws. CPU shaders register here by name.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/ShaderProgram.h"

namespace ws {

class Material;
class Mesh;
class RenderTexture;
class Texture;
struct RectInt;

class Graphics {
 public:
  // Same as setting RenderTexture::active; nullptr is the screen.
  static void SetRenderTarget(RenderTexture* rt);
  static RenderTexture* GetRenderTarget();

  // Clears the active target's colour and, when it has one, its depth (to 1).
  static void Clear(const Color& color);
  // Clears what is asked; depth in [0, 1], 1 the far plane.
  static void Clear(bool clearDepth, bool clearColor, const Color& color, float depth = 1.0f);

  // Copies every texel of `src` into `dst` of the same size; a size mismatch
  // logs and copies nothing. `src` and `dst` may be either kind of texture.
  static void CopyTexture(const Texture& src, Texture& dst);
  // Copies only the texels of `region` (cut to the textures) into the same place of `dst`;
  // sizes must match as for the whole copy.
  static void CopyTexture(const Texture& src, Texture& dst, const RectInt& region);
  // Copies `src` into `dst`, scaled through the source's filter and wrap modes.
  static void Blit(const Texture& src, RenderTexture& dst);
  // Runs `pass` (-1: every pass in order) of the material's shader with `src`
  // bound as the material's "_MainTex". An unregistered shader logs once and
  // falls back to the plain copy.
  static void Blit(Texture* src, RenderTexture& dst, Material& material, int pass = -1);
  // Draws `mesh` at once into the active target with one pass of the material.
  static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass);

  // Makes `program` the CPU shader for materials whose shaderName is `name`
  // (replacing any earlier one). Lives until unregistered or the program ends.
  static void RegisterShader(std::string name, std::unique_ptr<ShaderProgram> program);
  static void UnregisterShader(std::string_view name);
  // nullptr when no shader of that name is registered.
  static ShaderProgram* FindShader(std::string_view name);
};

}  // namespace ws
