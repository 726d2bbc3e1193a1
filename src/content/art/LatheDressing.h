#pragma once
// The lathe scene's props, as meshes and materials: the machine (steel
// headstock and tailstock with spur drive and centre, a wooden bed), a table
// top, the gradient backdrop, the 3D chisel and the chip and peel shapes.
// Machine parts are placed in world units round the fresh log (centred at the
// origin along x, 7.5 long, radius 0.9), so they go in at the origin.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "economy/Palette.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"

namespace ws {

struct DressingPart {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
};

struct BackdropDef {
  Vector2 size{60, 60};
  Color top = Palette::kCream;
  Color bottom = Palette::kApricot;
};

class LatheDressing {
 public:
  static constexpr float kLogLength = 7.5f;
  static constexpr float kLogRadius = 0.9f;

  // "Headstock" (x < -3.75), "Tailstock" (x > 3.75) and "Bed" (behind the
  // chisel's plane z = 0, below the log). `bedWood` textures the bed (may be null).
  static std::vector<DressingPart> LatheMachine(Texture* bedWood = nullptr);

  // A slab with its top face at y = 0, `size` in x and z, the texture repeated
  // `tiles` times over the top.
  static std::shared_ptr<Mesh> TableTopMesh(Vector2 size = {24, 10}, float thickness = 0.6f, Vector2 tiles = {3, 1.25f});
  // Lit, showing `top` (may be null).
  static std::shared_ptr<Material> TableTopMaterial(Texture* top);

  // A quad in x, y at z = 0 facing the camera (-z): cream at the top to apricot
  // at the bottom, lightened towards the key light in the upper left.
  static std::shared_ptr<Mesh> BackdropMesh(const BackdropDef& def = {});
  static std::shared_ptr<Material> BackdropMaterial();

  // The chisel in its own frame (blades as in the chisel data, tip up, in the
  // plane z = 0): extruded steel blades, a brass ferrule and a turned handle,
  // all vertex coloured; draw with ChiselMaterial().
  static std::shared_ptr<Mesh> ChiselMesh(std::span<const std::vector<Vector2>> blades);
  static std::shared_ptr<Material> ChiselMaterial();

  // A curled shaving (about 0.3 across) and a small bent flake; the shape
  // varies with the seed. Texture coordinates sample a patch of a log skin.
  static std::shared_ptr<Mesh> PeelStripMesh(uint32_t seed);
  static std::shared_ptr<Mesh> FlakeMesh(uint32_t seed);
  // "Woodshop/Particle" over `wood`, tinted by `tint`.
  static std::shared_ptr<Material> ParticleMaterial(Texture* wood, Color tint = Color(1));
  // "Woodshop/Log" with `wood` as "_MainTex" and `paint` as "_PaintTex" (either may be null).
  static std::shared_ptr<Material> LogMaterial(Texture* wood, Texture* paint = nullptr);
};

}  // namespace ws
