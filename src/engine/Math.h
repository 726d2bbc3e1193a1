#pragma once
// The engine's value types: glm underneath, the scene's vocabulary on top.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ws {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Linear RGBA in [0, 1]; scene colours are written as sRGB and used as given.
using Color = glm::vec4;
// 8-bit RGBA as stored in textures.
using Color32 = glm::u8vec4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Color32 ToColor32(const Color& c) {
  auto q = [](float v) { return static_cast<glm::u8>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
inline Color ToColor(const Color32& c) { return Color(c) / 255.0f; }

// Colour from "#RRGGBB" or "#RRGGBBAA"; opaque black for anything else.
Color ColorFromHex(const char* hex);

}  // namespace ws
