#pragma once
// A turned piece standing upright in front of a camera on a 540 x 1170 screen,
// with its paint textures and brush material, for the paint tests.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Texture2D.h"
#include "paint/BrushStamp.h"
#include "paint/PaintPass.h"
#include "paint/UVSpaceBrushShader.h"
#include "woodturning/TurningMeshBuilder.h"

namespace ws::paint_test {

// Uniform in [lo, hi) from the generator's bits alone, the same on every platform.
inline float Uniform(std::mt19937& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
}

// A smooth random profile of 60 points, `length` long, radius 0.3 .. 1.5.
inline void BuildRandomPiece(Mesh& mesh, std::mt19937& rng, float length) {
  const float base = Uniform(rng, 0.7f, 1.1f);
  const float a1 = Uniform(rng, 0.05f, 0.35f), f1 = Uniform(rng, 0.5f, 2.5f), p1 = Uniform(rng, 0, 6.28f);
  const float a2 = Uniform(rng, 0.0f, 0.15f), f2 = Uniform(rng, 2.0f, 5.0f), p2 = Uniform(rng, 0, 6.28f);
  std::vector<Vector2> edge;
  for (int k = 0; k < 60; ++k) {
    const float x = -length / 2 + length * static_cast<float>(k) / 59.0f;
    edge.emplace_back(x, glm::max(0.3f, base + a1 * std::sin(f1 * x + p1) + a2 * std::sin(f2 * x + p2)));
  }
  TurningMeshBuilder::BuildMesh(mesh, edge, Vector2(0), length, 1.8f, 50);
}

// A soft round dot, white, alpha 1 in the middle falling to 0 at the rim.
inline std::shared_ptr<Texture2D> SoftDot(int size = 32) {
  auto t = std::make_shared<Texture2D>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
      t->SetPixel(x, y, Color(1, 1, 1, glm::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f)));
    }
  t->Apply();
  return t;
}

// The can's world-to-local: standing at `from`, its +z looking at `at`.
inline Matrix4x4 LookFrom(Vector3 from, Vector3 at) {
  const Vector3 f = glm::normalize(at - from);
  const Vector3 up = std::abs(f.y) > 0.99f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  const Vector3 r = glm::normalize(glm::cross(up, f));
  const Vector3 u = glm::cross(f, r);
  Matrix4x4 m(1);
  m[0] = Vector4(r, 0);
  m[1] = Vector4(u, 0);
  m[2] = Vector4(f, 0);
  m[3] = Vector4(from, 1);
  return glm::inverse(m);
}

inline bool SameTexels(const Texture& a, const Texture& b) {
  return std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin(), b.Pixels().end());
}

inline int CountDifferent(const Texture& a, const Texture& b) {
  int n = 0;
  for (size_t i = 0; i < a.Pixels().size(); ++i) n += a.Pixels()[i] != b.Pixels()[i];
  return n;
}

struct PaintScene {
  static constexpr float kScreenW = 540, kScreenH = 1170;
  Mesh mesh;
  RenderTexture paint{512, 512, 16};
  RenderTexture scratch{512, 512, 16};
  RenderTexture cached{512, 512, 16};
  Material brush{UVSpaceBrushShader::kName};
  std::shared_ptr<Texture2D> dot = SoftDot();
  // The camera at the origin looking along world +z; the piece stands `distance` in front.
  Matrix4x4 projection = glm::perspective(60.0f * kDeg2Rad, kScreenW / kScreenH, 0.3f, 1000.0f);
  Matrix4x4 view = glm::scale(Matrix4x4(1), Vector3(1, 1, -1));
  float distance = 9;

  PaintScene() { PaintPass::RegisterShaders(); }
  ~PaintScene() { RenderTexture::active = nullptr; }

  // Upright (its axis turned to world up), spun `spin` degrees about its own axis.
  Matrix4x4 PieceToWorld(float spin) const {
    return glm::translate(Matrix4x4(1), Vector3(0, 0, distance)) *
           glm::rotate(Matrix4x4(1), 90.0f * kDeg2Rad, Vector3(0, 0, 1)) *
           glm::rotate(Matrix4x4(1), spin * kDeg2Rad, Vector3(1, 0, 0));
  }
  ScreenStamp Screen(Vector2 touch, float size, Color color, float spin, Texture& main) const {
    return {.touch = touch,
            .screenSize = {kScreenW, kScreenH},
            .brushSize = size,
            .brushTexture = dot.get(),
            .color = color,
            .projection = projection,
            .modelView = view * PieceToWorld(spin),
            .mainTexture = &main};
  }
  ProjectorStamp Projector(Vector3 canPosition, Vector3 aimAt, Color color, float spin, Texture& main) const {
    return {.brushTexture = dot.get(),
            .projection = BrushStamp::ProjectorMatrix(),
            .color = color,
            .mainTexture = &main,
            .modelView = LookFrom(canPosition, aimAt) * PieceToWorld(spin)};
  }
  void StampScreen(Vector2 touch, float size, Color color, float spin = 0) {
    BrushStamp::SetScreenStamp(brush, Screen(touch, size, color, spin, paint));
    PaintPass::RenderUVSpace(mesh, brush, UVSpaceBrushShader::kScreenPass, paint, scratch);
  }
  UVSpaceBrushShader& Shader() const {
    return *dynamic_cast<UVSpaceBrushShader*>(Graphics::FindShader(UVSpaceBrushShader::kName));
  }
};

}  // namespace ws::paint_test
