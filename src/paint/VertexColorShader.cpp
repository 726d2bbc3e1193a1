/*
 * Draws a mesh into a render texture on the CPU. Each triangle's corners go through the pass
 * matrix to texel coordinates, and a callback handed to the rasterizer writes the weighted mix of
 * the three corner colours straight into the target's pixels.
 */
#include "paint/VertexColorShader.h"

#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "paint/TriangleRasterizer.h"

namespace ws {

bool VertexColorShader::DrawMesh(const MeshPass& p) {
  const Mesh& mesh = p.mesh;
  RenderTexture& target = p.target;
  const int width = target.width(), height = target.height();
  // Colours count only when there is exactly one per vertex; otherwise the whole mesh is drawn
  // white.
  const bool hasColors = mesh.colors.size() == mesh.vertices.size();
  const auto out = target.MutablePixels();
  const auto place = [&](size_t i) {
    const Vector4 h = p.matrix * Vector4(mesh.vertices[i], 1);
    const float w = h.w != 0 ? h.w : 1.0f;
    // Maps -1..1 to 0..size: on a target 256 wide, x/w of 0.5 lands at 0.75 * 256 = 192.
    return Vector2((h.x / w * 0.5f + 0.5f) * static_cast<float>(width), (h.y / w * 0.5f + 0.5f) * static_cast<float>(height));
  };
  const auto colorOf = [&](size_t i) { return hasColors ? mesh.colors[i] : Color(1); };
  // Drops an incomplete last triangle: 7 indices give 6.
  const size_t n = mesh.triangles.size() / 3 * 3;
  for (size_t t = 0; t < n; t += 3) {
    const auto a = static_cast<size_t>(mesh.triangles[t]);
    const auto b = static_cast<size_t>(mesh.triangles[t + 1]);
    const auto c = static_cast<size_t>(mesh.triangles[t + 2]);
    // A negative index became a huge size_t in the cast, so this one test also skips it.
    if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
    const Color ca = colorOf(a), cb = colorOf(b), cc = colorOf(c);
    TriangleRasterizer::Rasterize(place(a), place(b), place(c), width, height,
                                  [&](int x, int y, float wa, float wb, float wc) {
                                    out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                                        ToColor32(ca * wa + cb * wb + cc * wc);
                                  });
  }
  return true;
}

}  // namespace ws
