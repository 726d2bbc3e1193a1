/*
 * Builds the meshes and materials of the lathe scene by code, without loading any model. Machine,
 * table, backdrop and chisel are put together from solids or grids through MeshKit, whose current
 * colour is set before each group of shapes and whose Finish call closes each mesh. Shavings and
 * flakes write their vertex arrays directly and so must update bounds and mark the mesh changed
 * themselves. Material functions are separate from most meshes, so callers pair the two; only the
 * machine parts come with their materials.
 */
#include "content/art/LatheDressing.h"

#include <algorithm>
#include <cmath>

#include "content/art/MeshKit.h"
#include "content/art/WoodNoise.h"

namespace ws {

namespace {

const Color kSteelDark = ColorFromHex("#3D444B");
const Color kSteelMid = ColorFromHex("#59626B");
const Color kSteelBright = ColorFromHex("#A7B0B8");
const Color kBladeSteel = ColorFromHex("#BCC6CE");
const Color kBrass = ColorFromHex("#D9A441");
const Color kHandleWood = ColorFromHex("#C98F55");
const Color kBedWood = ColorFromHex("#C89A5E");

// The default white tint leaves the colour to the vertices and the texture. With a null texture
// the main texture is simply not set.
std::shared_ptr<Material> Lit(const std::string& name, Texture* tex, Color color = Color(1)) {
  auto m = std::make_shared<Material>("Woodshop/Lit");
  m->name = name;
  m->SetColor(color);
  if (tex) m->SetMainTexture(tex);
  return m;
}

}  // namespace

// Everything along x is measured from the log's ends at -3.75 and 3.75, so a change of kLogLength
// moves both stocks and stretches the bed with it.
std::vector<DressingPart> LatheDressing::LatheMachine(Texture* bedWood) {
  const float end = 0.5f * kLogLength;
  constexpr int kRound = 32;
  std::vector<DressingPart> parts;

  {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    // The body stands behind the chisel's plane, as the bed does: a chisel
    // beyond the log's end passes in front of it.
    kit.color = kSteelDark;
    kit.Box({-end - 4.8f, -2.6f, 0.3f}, {-end - 0.4f, 1.5f, 2.9f});
    kit.color = kSteelMid;
    kit.Box({-end - 4.6f, 1.5f, 0.45f}, {-end - 0.6f, 1.78f, 2.75f});
    // Spindle nose, spur drive plate and centre point.
    const Vector2 nose[] = {{-end - 0.4f, 0.55f}, {-end - 0.22f, 0.55f}};
    kit.Revolve(nose, Axis::X, Vector3(0), kRound);
    kit.color = kSteelBright;
    const Vector2 plate[] = {{-end - 0.22f, 0.34f}, {-end - 0.08f, 0.34f}};
    kit.Revolve(plate, Axis::X, Vector3(0), kRound);
    // A cone from -3.83 to -3.67, so its tip sinks 0.08 into the log's end and no gap shows.
    const Vector2 point[] = {{-end - 0.08f, 0.07f}, {-end + 0.08f, 0.0f}};
    kit.Revolve(point, Axis::X, Vector3(0), 12);
    // Four spur teeth biting the log's end.
    for (int k = 0; k < 4; ++k) {
      // The extra eighth of a turn puts the teeth on the diagonals: the first sits at y and z of
      // about 0.156. Each one reaches 0.02 into the log.
      const float a = kPi * 0.5f * k + kPi * 0.25f;
      const Vector3 c(0, 0.22f * std::sin(a), 0.22f * std::cos(a));
      kit.Box(c + Vector3(-end - 0.08f, -0.035f, -0.035f), c + Vector3(-end + 0.02f, 0.035f, 0.035f));
    }
    kit.Finish();
    parts.push_back({"Headstock", mesh, Lit("Headstock", nullptr)});
  }
  {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    kit.color = kSteelDark;
    kit.Box({end + 0.55f, -2.6f, 0.3f}, {end + 4.4f, 0.7f, 2.5f});
    kit.color = kSteelMid;
    const Vector2 quill[] = {{end + 0.55f, 0.38f}, {end + 0.22f, 0.38f}};
    kit.Revolve(quill, Axis::X, Vector3(0), kRound);
    // A handwheel on the far side.
    const Vector2 wheel[] = {{end + 4.4f, 0.75f}, {end + 4.62f, 0.75f}};
    kit.Revolve(wheel, Axis::X, Vector3(0), kRound);
    kit.color = kSteelBright;
    // The mirror of the headstock's point: it narrows from 3.97 to a tip at 3.69, which is 0.06
    // inside the log.
    const Vector2 centre[] = {{end + 0.22f, 0.26f}, {end - 0.06f, 0.0f}};
    kit.Revolve(centre, Axis::X, Vector3(0), kRound);
    kit.Finish();
    parts.push_back({"Tailstock", mesh, Lit("Tailstock", nullptr)});
  }
  {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    // White vertices let a texture show in its own colours; without one the vertices carry the
    // wood colour. The feet use the same choice, slightly darkened.
    kit.color = bedWood ? Color(1) : kBedWood;
    // Behind the chisel's plane, so the tool always passes in front of it.
    kit.Box({-end - 5.2f, -3.4f, 0.3f}, {end + 5.2f, -2.6f, 2.6f}, 0.12f);
    kit.color = bedWood ? Color(0.82f, 0.8f, 0.78f, 1) : kBedWood * Color(0.82f, 0.8f, 0.78f, 1);
    kit.Box({-end - 4.9f, -4.6f, 0.6f}, {-end - 3.9f, -3.4f, 2.3f}, 0.12f);
    kit.Box({end + 3.9f, -4.6f, 0.6f}, {end + 4.9f, -3.4f, 2.3f}, 0.12f);
    kit.Finish();
    parts.push_back({"Bed", mesh, Lit("Bed", bedWood)});
  }
  return parts;
}

// Both components of size must be non-zero, because the texture coordinates divide by them.
std::shared_ptr<Mesh> LatheDressing::TableTopMesh(Vector2 size, float thickness, Vector2 tiles) {
  auto mesh = std::make_shared<Mesh>();
  MeshKit kit(*mesh);
  kit.Box({-0.5f * size.x, -thickness, -0.5f * size.y}, {0.5f * size.x, 0, 0.5f * size.y});
  // Top face texture coordinates: the tile count over the whole top.
  for (size_t i = 0; i < mesh->vertices.size(); ++i)
    if (mesh->normals[i].y > 0.5f) {
      const Vector3 p = mesh->vertices[i];
      mesh->uv[i] = Vector2((p.x / size.x + 0.5f) * tiles.x, (p.z / size.y + 0.5f) * tiles.y);
    }
  kit.Finish();
  return mesh;
}

std::shared_ptr<Material> LatheDressing::TableTopMaterial(Texture* top) { return Lit("TableTop", top); }

std::shared_ptr<Mesh> LatheDressing::BackdropMesh(const BackdropDef& def) {
  auto mesh = std::make_shared<Mesh>();
  MeshKit kit(*mesh);
  const Vector2 half = 0.5f * def.size;
  // The picture lives entirely in vertex colours, so the grid is subdivided: four corners alone
  // could not show a glow that peaks inside the quad.
  kit.Grid(-half, half, 0, 8, 16, [&](Vector2 t) {
    Color c = glm::mix(def.bottom, def.top, t.y);
    // A soft glow where the key light comes from.
    const float d = glm::length((t - Vector2(0.25f, 0.8f)) * Vector2(1.0f, 1.3f));
    c = glm::mix(c, Color(1), 0.18f * std::exp(-d * d * 5.0f));
    c.a = 1;
    return c;
  });
  kit.Finish();
  return mesh;
}

std::shared_ptr<Material> LatheDressing::BackdropMaterial() {
  auto m = std::make_shared<Material>("Woodshop/Unlit");
  m->name = "Backdrop";
  return m;
}

// The blades decide where the handle goes: their lowest point sets the base, and ferrule and
// handle hang below it. With no blades the starting values still give a ferrule and a handle.
std::shared_ptr<Mesh> LatheDressing::ChiselMesh(std::span<const std::vector<Vector2>> blades) {
  auto mesh = std::make_shared<Mesh>();
  MeshKit kit(*mesh);
  // These are limits as well as starting values: the base never lies above 0.8, and the half width
  // never falls below 0.12.
  float base = 0.8f, halfWidth = 0.12f;
  for (const auto& b : blades)
    for (const auto& p : b) {
      base = std::min(base, p.y);
      halfWidth = std::max(halfWidth, std::fabs(p.x));
    }
  kit.color = kBladeSteel;
  for (const auto& b : blades) kit.Extrude(b, -0.045f, 0.045f);
  kit.color = kBrass;
  // Follows the blade's width within limits: a half width of 0.2 gives 0.16, while 0.12 would give
  // 0.096 and is raised to 0.14.
  const float fw = std::clamp(halfWidth * 0.8f, 0.14f, 0.2f);
  const Vector2 ferrule[] = {{base - 0.35f, fw}, {base + 0.02f, fw}};
  kit.Revolve(ferrule, Axis::Y, Vector3(0), 24);
  // The handle, turned: a swell under the hand and a rounded butt; bands of
  // slightly different tone read as grain.
  const float top = base - 0.33f;
  // Pairs of distance down from the handle's top and radius there. The last radius of 0 closes the
  // butt.
  const float profile[][2] = {{0.0f, 0.15f}, {0.25f, 0.19f}, {1.0f, 0.245f}, {1.8f, 0.235f},
                              {2.15f, 0.2f}, {2.3f, 0.14f},  {2.36f, 0.0f}};
  for (size_t i = 1; i < std::size(profile); ++i) {
    // Each section is revolved separately so that it can have its own tone. Neighbours share an
    // end point, so they join up, and only the first section asks for caps.
    const Vector2 piece[] = {{top - profile[i - 1][0], profile[i - 1][1]}, {top - profile[i][0], profile[i][1]}};
    kit.color = kHandleWood * (i % 2 == 0 ? 0.95f : 1.0f);
    // The tone factor scales alpha too, so alpha is set back to opaque.
    kit.color.a = 1;
    kit.Revolve(piece, Axis::Y, Vector3(0), 24, i == 1);
  }
  kit.Finish();
  return mesh;
}

std::shared_ptr<Material> LatheDressing::ChiselMaterial() { return Lit("Chisel", nullptr); }

// Sweeps a cross line along a curling centre line, adding two vertices per step and joining each
// pair to the one before. Every property draws its own hash index, so one formula can change
// without disturbing the others for a given seed.
std::shared_ptr<Mesh> LatheDressing::PeelStripMesh(uint32_t seed) {
  const WoodNoise n(seed);
  auto mesh = std::make_shared<Mesh>();
  constexpr int kSteps = 16;
  const float length = 0.35f + 0.25f * n.Hash(1, 0);
  const float width = 0.08f + 0.06f * n.Hash(2, 0);
  const float curl = kPi * (1.2f + 1.2f * n.Hash(3, 0));
  const float twist = (n.Hash(4, 0) - 0.5f) * 0.6f;
  const Vector2 uv0(0.15f + 0.6f * n.Hash(5, 0), 0.1f + 0.5f * n.Hash(6, 0));
  // A strip rolling up into a spiral: radius shrinks as it curls.
  auto centre = [&](float s) {
    // The first factor is the radius at which an arc of angle curl has the wanted length. The
    // second shrinks it to 55 percent by the far end, so the turns wind inwards.
    const float r = length / curl * (1.0f - 0.45f * s);
    const float a = s * curl;
    return Vector3(r * std::sin(a), r * (1 - std::cos(a)), 0);
  };
  for (int i = 0; i <= kSteps; ++i) {
    const float s = static_cast<float>(i) / kSteps;
    const Vector3 c = centre(s);
    // The direction comes from two nearby points on the curve. Clamping makes it one-sided at the
    // ends, where the points still differ by 0.01, so there is a length to normalise.
    const Vector3 t = glm::normalize(centre(std::min(1.0f, s + 0.01f)) - centre(std::max(0.0f, s - 0.01f)));
    // Starts square to the curl, along z, and leans further towards x as s grows, which twists the
    // strip.
    const Vector3 across = glm::normalize(Vector3(0, t.z, 1) + Vector3(twist * s, 0, 0));
    const Vector3 nrm = glm::normalize(glm::cross(t, across));
    for (int side = 0; side < 2; ++side) {
      const float w = (side == 0 ? -0.5f : 0.5f) * width * (1 - 0.3f * s);
      mesh->vertices.push_back(c + across * w);
      mesh->normals.push_back(nrm);
      mesh->uv.push_back(uv0 + Vector2(0.12f * s, 0.04f * static_cast<float>(side)));
      mesh->colors.emplace_back(1, 1, 1, 1);
    }
    if (i > 0) {
      // The previous pair starts at a and the current one at a + 2. For i = 1 the triangles are 0,
      // 2, 1 and 1, 2, 3, which keeps the same winding for both.
      const int a = 2 * (i - 1);
      for (int k : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) mesh->triangles.push_back(k);
    }
  }
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  return mesh;
}

// A fan of triangles round a centre vertex, with an uneven rim bent into a shallow trough along y.
std::shared_ptr<Mesh> LatheDressing::FlakeMesh(uint32_t seed) {
  const WoodNoise n(seed);
  auto mesh = std::make_shared<Mesh>();
  constexpr int kCorners = 7;
  const float size = 0.05f + 0.05f * n.Hash(1, 1);
  const float bend = (n.Hash(2, 1) - 0.3f) * 6.0f;
  const Vector2 uv0(0.15f + 0.6f * n.Hash(3, 1), 0.1f + 0.5f * n.Hash(4, 1));
  // Adds to all four arrays at once, which keeps them the same length; the triangles index them
  // together.
  auto vertex = [&](Vector2 p) {
    const float z = bend * p.x * p.x;
    mesh->vertices.emplace_back(p.x, p.y, z);
    mesh->normals.push_back(glm::normalize(Vector3(-2 * bend * p.x, 0, -1)));
    mesh->uv.push_back(uv0 + p * 0.5f);
    mesh->colors.emplace_back(1, 1, 1, 1);
  };
  vertex({0, 0});
  for (int i = 0; i < kCorners; ++i) {
    // The hash shifts a corner by a fraction of one step, so the spacing is irregular. Even
    // corners reach 1.3 times further out, and x is stretched by 1.4 to make the flake oblong.
    const float a = 2 * kPi * (i + 0.3f * n.Hash(i, 2)) / kCorners;
    const float r = size * (0.6f + 0.4f * n.Hash(i, 3)) * (i % 2 == 0 ? 1.3f : 1.0f);
    vertex({r * std::cos(a) * 1.4f, r * std::sin(a)});
  }
  for (int i = 0; i < kCorners; ++i) {
    mesh->triangles.push_back(0);
    mesh->triangles.push_back(1 + i);
    // The modulo closes the fan: for i = 6 the corners are 0, 7 and 1.
    mesh->triangles.push_back(1 + (i + 1) % kCorners);
  }
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  return mesh;
}

std::shared_ptr<Material> LatheDressing::ParticleMaterial(Texture* wood, Color tint) {
  auto m = std::make_shared<Material>("Woodshop/Particle");
  m->name = "Peel";
  m->SetColor(tint);
  if (wood) m->SetMainTexture(wood);
  return m;
}

// Wood and paint go into separate texture slots, so either can be given without the other.
std::shared_ptr<Material> LatheDressing::LogMaterial(Texture* wood, Texture* paint) {
  auto m = std::make_shared<Material>("Woodshop/Log");
  m->name = "Log";
  m->SetColor(Color(1));
  if (wood) m->SetMainTexture(wood);
  if (paint) m->SetTexture("_PaintTex", paint);
  return m;
}

}  // namespace ws
