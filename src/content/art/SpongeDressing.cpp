/*
 * Builds the sponge's roller by revolving a half outline round the x axis, and paints its skins
 * texel by texel from seeded noise. Skins asks Skin for one material per colour; Skin draws a
 * picture the first time an id and size are requested, keeps it in a function-static map and wraps
 * it in a fresh material on each call. The noise seed is fixed, so skins of one size share a pore
 * pattern and differ in colour.
 */
#include "content/art/SpongeDressing.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/art/MeshKit.h"
#include "economy/Palette.h"
#include "content/art/WoodNoise.h"
#include "engine/Texture2D.h"

namespace ws {

namespace {

std::shared_ptr<Material> Dress(const std::string& id, Texture* picture) {
  auto m = std::make_shared<Material>("Woodshop/Lit");
  m->name = "sponge_" + id;
  m->SetMainTexture(picture);
  return m;
}

}  // namespace

std::shared_ptr<Mesh> SpongeDressing::RollerMesh() {
  // Ends rounded almost half the radius deep, so it reads as soft.
  constexpr float kEnd = kRadius * 0.45f;
  constexpr int kCorner = 6;
  std::vector<Vector2> profile{{-kWidth / 2, 0}};
  // The arc climbs from the flat end face, radius 0.143 (0.26 - 0.117), to the full 0.26. The
  // second loop counts k down so the outline keeps running left to right.
  for (int k = 0; k <= kCorner; ++k) {
    const float a = 0.5f * kPi * static_cast<float>(k) / kCorner;
    profile.emplace_back(-kWidth / 2 + kEnd - kEnd * std::cos(a), kRadius - kEnd + kEnd * std::sin(a));
  }
  for (int k = kCorner; k >= 0; --k) {
    const float a = 0.5f * kPi * static_cast<float>(k) / kCorner;
    profile.emplace_back(kWidth / 2 - kEnd + kEnd * std::cos(a), kRadius - kEnd + kEnd * std::sin(a));
  }
  profile.emplace_back(kWidth / 2, 0);
  auto mesh = std::make_shared<Mesh>();
  MeshKit kit(*mesh);
  kit.Revolve(profile, Axis::X, Vector3(0), 36);
  kit.Finish();
  return mesh;
}

std::shared_ptr<Material> SpongeDressing::Skin(const std::string& id, Color color, int textureSize) {
  // Materials hold their pictures by pointer: the pictures live as long as the run.
  static std::map<std::string, std::shared_ptr<Texture2D>> pictures;
  const int n = std::max(16, textureSize);
  // The key leaves out the colour, so an id must keep one colour: a later call with another gets
  // the first picture.
  auto& picture = pictures[id + "/" + std::to_string(n)];
  if (picture) return Dress(id, picture.get());
  picture = std::make_shared<Texture2D>(n, n);
  const WoodNoise noise(0x5b0a9e);
  // Tileable both ways: u runs along the roller, v round it.
  constexpr int kCells = 14;
  std::vector<Color> texels(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(n) * kCells;
      const float v = static_cast<float>(y) / static_cast<float>(n) * kCells;
      // The period must equal the lattice cells crossed per tile: u * 0.5 spans 7 cells, so it
      // wraps at 7.
      const float shade = 0.93f + 0.07f * noise.Fbm(u * 0.5f, v * 0.5f, 2, kCells / 2, kCells / 2);
      const float pore = noise.Value(u * 2, v * 2, kCells * 2, kCells * 2);
      // Pores are soft-edged pits, darker at their centre.
      const float pit = std::clamp((-pore - 0.25f) / 0.35f, 0.0f, 1.0f);
      // A pore value of -0.25 or more leaves no pit; -0.6 or less gives a full one, 38% darker.
      const float k = shade * (1.0f - 0.38f * pit);
      texels[static_cast<size_t>(y * n + x)] = {color.r * k, color.g * k, color.b * k, 1};
    }
  picture->SetPixels(texels);
  picture->Apply();
  return Dress(id, picture.get());
}

std::vector<std::shared_ptr<Material>> SpongeDressing::Skins(int textureSize) {
  return {Skin("yellow", Palette::kSun, textureSize), Skin("pink", ColorFromHex("#F59AA8"), textureSize),
          Skin("teal", ColorFromHex("#5CC8C2"), textureSize)};
}

}  // namespace ws
