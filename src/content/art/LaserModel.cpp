/*
 * Turns one of four beam and housing colour pairs into a template that builds a laser head
 * whenever it is called. The scene tree is root, then an Aim node holding the tilt, then two
 * branches under it: the solid head and the beam. Solids are modelled with y as their axis, and a
 * turned node in each branch lays that axis along the beam. While building, the controller on the
 * root is given the objects and materials it works with.
 */
#include "content/art/LaserModel.h"

#include <array>
#include <vector>

#include "content/art/MeshKit.h"
#include "economy/Palette.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "woodlaser/LaserController.h"

namespace ws {

namespace {

constexpr int kRound = 24;

struct Look {
  const char* beam;
  Color housing;
};

const std::array<Look, 4> kLooks = {{{"#FF4A3A", Palette::kTomato},
                                     {"#4BFF7A", Palette::kTeal},
                                     {"#48B4FF", Palette::kSun},
                                     {"#D45BFF", Palette::kInk}}};

std::shared_ptr<Material> MakeMaterial(const char* shader, Color color) {
  auto m = std::make_shared<Material>(shader);
  m->SetColor(color);
  return m;
}

std::shared_ptr<Mesh> Revolved(const std::vector<Vector2>& profile, bool caps = true) {
  auto mesh = std::make_shared<Mesh>();
  MeshKit kit(*mesh);
  kit.Revolve(profile, Axis::Y, Vector3(0), kRound, caps);
  kit.Finish();
  return mesh;
}

// The new object gets no offset of its own, so mesh coordinates are read directly in the parent's
// frame, and solids placed under one parent must agree on a common origin.
SceneObject& Part(Scene& scene, Transform& parent, const char* name, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<MeshFilter>().mesh = std::move(mesh);
  o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
  return o;
}

// Y along the beam: turned so its y runs down the beam's local z.
SceneObject& AlongBeam(Scene& scene, Transform& parent, const char* name) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.transform().SetLocalEulerAngles({90, 0, 0});
  return o;
}

SceneObject& Build(Scene& scene, Transform* parent, const std::string& id, const Look& look) {
  SceneObject& root = scene.CreateObject(id, parent);
  auto& head = root.AddComponent<LaserController>();
  SceneObject& aim = scene.CreateObject("Aim", &root.transform());
  // 90 degrees about x would point the local z straight down; the other 20 make the lean.
  aim.transform().SetLocalEulerAngles({110, 0, 0});
  const Color beam = ColorFromHex(look.beam);

  SceneObject& model = AlongBeam(scene, aim.transform(), "Head");
  Transform& m = model.transform();
  Part(scene, m, "Nozzle", Revolved({{0.0f, 0.14f}, {-0.5f, 0.28f}, {-1.1f, 0.42f}, {-1.1f, 0.0f}}),
       MakeMaterial("Woodshop/Lit", ColorFromHex("#3B3F45")));
  // Starts at -1.1, where the nozzle ends, so the two solids meet without a gap.
  Part(scene, m, "Barrel",
       Revolved({{-1.1f, 0.0f}, {-1.1f, 0.75f}, {-1.3f, 0.95f}, {-5.2f, 0.95f}, {-5.5f, 0.7f}, {-5.6f, 0.0f}}),
       MakeMaterial("Woodshop/Lit", ColorFromHex("#AEB6BE")));
  auto housing = std::make_shared<Mesh>();
  {
    MeshKit kit(*housing);
    // Half a side is 1.35 against the barrel's radius of 0.95, so the box encloses the barrel; the
    // smaller block below overlaps its rear end.
    kit.Box({-1.35f, -4.6f, -1.35f}, {1.35f, -1.8f, 1.35f});
    kit.Box({-0.5f, -6.4f, -0.5f}, {0.5f, -5.4f, 0.5f});
    kit.Finish();
  }
  Part(scene, m, "Housing", housing, MakeMaterial("Woodshop/Lit", look.housing));
  auto rings = std::make_shared<Mesh>();
  {
    MeshKit kit(*rings);
    // Each ring stands 0.07 proud of the barrel and lies just outside the housing, which spans
    // -1.8 to -4.6.
    for (float at : {-1.55f, -4.85f})
      kit.Revolve(std::vector<Vector2>{{at, 1.02f}, {at - 0.18f, 1.02f}}, Axis::Y, Vector3(0), kRound, false);
    kit.Finish();
  }
  Part(scene, m, "Rings", rings, MakeMaterial("Woodshop/Lit", ColorFromHex("#2E3136")));

  // The glow at the nozzle.
  SceneObject& glow = Part(scene, m, "NozzleGlow",
                           Revolved({{0.42f, 0.0f}, {0.3f, 0.3f}, {0.0f, 0.42f}, {-0.3f, 0.3f}, {-0.42f, 0.0f}}),
                           MakeMaterial("Woodshop/UnlitTransparent", Color(beam.r, beam.g, beam.b, 0.75f)));
  head.startVfx = &glow;

  // The beam: 15 units at scale 1, a white-hot core inside two coloured sheaths,
  // and a bright spot where it meets the wood.
  SceneObject& beamObject = scene.CreateObject("Beam", &aim.transform());
  // The quarter turn sits on this child, so the Beam object keeps its own z as the beam's
  // direction, and scaling that z stretches the tubes lengthwise.
  SceneObject& tubes = AlongBeam(scene, beamObject.transform(), "Tubes");
  // Mixed three quarters of the way to white: a green of 0.29 becomes about 0.82. The controller
  // shares these two materials with the core and the sheath; the halo and the spot have their own.
  head.beamMaterial = MakeMaterial("Woodshop/Beam", Color(glm::mix(Vector3(beam), Vector3(1), 0.75f), 1));
  head.glowMaterial = MakeMaterial("Woodshop/Beam", Color(beam.r, beam.g, beam.b, 0.6f));
  const float length = LaserController::kModelLength;
  Part(scene, tubes.transform(), "Core", Revolved({{0, 0.08f}, {length, 0.08f}}, false), head.beamMaterial);
  Part(scene, tubes.transform(), "Sheath", Revolved({{0, 0.2f}, {length, 0.2f}}, false), head.glowMaterial);
  Part(scene, tubes.transform(), "Halo", Revolved({{0, 0.55f}, {length, 0.55f}}, false),
       MakeMaterial("Woodshop/UnlitTransparent", Color(beam.r, beam.g, beam.b, 0.2f)));
  Part(scene, tubes.transform(), "Spot",
       Revolved({{length + 0.6f, 0.0f}, {length + 0.4f, 0.55f}, {length, 0.75f}, {length - 0.4f, 0.55f},
                 {length - 0.6f, 0.0f}}),
       MakeMaterial("Woodshop/UnlitTransparent", Color(glm::mix(Vector3(beam), Vector3(1), 0.6f), 0.85f)));
  head.beam = &beamObject;
  return root;
}

}  // namespace

// The index wraps round the table, so 5 picks look 1. The look and the id are copied into the
// template, which can therefore outlive this call and its arguments.
Template LaserModel::Of(int index, const std::string& id) {
  const Look look = kLooks[static_cast<size_t>(index) % kLooks.size()];
  return [look, id](Scene& scene, Transform* parent) -> SceneObject& { return Build(scene, parent, id, look); };
}

}  // namespace ws
