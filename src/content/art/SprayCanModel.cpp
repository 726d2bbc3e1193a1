#include "content/art/SprayCanModel.h"

#include <vector>

#include "content/art/MeshKit.h"
#include "economy/Palette.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"

namespace ws {

namespace {

constexpr int kRound = 28;
// The can hangs below and behind its nozzle.
const Vector3 kAxis{0, 0, -0.22f};

std::shared_ptr<Material> Lit(const char* name, Color color) {
  auto m = std::make_shared<Material>("Woodshop/Lit");
  m->name = name;
  m->SetColor(color);
  return m;
}

void AddPart(Scene& scene, Transform& parent, const char* name, const std::shared_ptr<Mesh>& mesh,
             std::shared_ptr<Material> material) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<MeshFilter>().mesh = mesh;
  o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
}

std::shared_ptr<Mesh> Revolved(const std::vector<Vector2>& profile, Color color, bool caps = true) {
  auto mesh = std::make_shared<Mesh>();
  MeshKit kit(*mesh);
  kit.color = color;
  kit.Revolve(profile, Axis::Y, kAxis, kRound, caps);
  kit.Finish();
  return mesh;
}

}  // namespace

SprayCanParts SprayCanModel::Build(Scene& scene, Transform* parent, const std::string& name) {
  SprayCanParts parts;
  SceneObject& root = scene.CreateObject(name, parent);
  parts.root = &root;
  SceneObject& pivot = scene.CreateObject("Body", &root.transform());
  parts.bodyPivot = &pivot;
  Transform& body = pivot.transform();

  // Steel: the base with its rolled rim, and the domed shoulder up to the cap.
  AddPart(scene, body, "Shell",
          Revolved({{-1.62f, 0.0f}, {-1.62f, 0.29f}, {-1.58f, 0.33f}, {-1.52f, 0.33f}, {-1.48f, 0.31f},
                    {-1.46f, 0.31f}},
                   Color(1)),
          Lit("spray_can_steel", ColorFromHex("#B9C2CA")));
  AddPart(scene, body, "Shoulder",
          Revolved({{-0.50f, 0.31f}, {-0.44f, 0.31f}, {-0.34f, 0.28f}, {-0.26f, 0.21f}, {-0.21f, 0.13f},
                    {-0.19f, 0.0f}},
                   Color(1)),
          Lit("spray_can_steel_top", ColorFromHex("#C9D1D8")));
  // The label: texture u runs up the can, so a gradient reads bottom to top.
  parts.labelMaterial = Lit("spray_can_label", Color(1));
  AddPart(scene, body, "Label", Revolved({{-1.47f, 0.315f}, {-0.49f, 0.315f}}, Color(1), false),
          parts.labelMaterial);
  // A white cap with a dark nozzle pointing the way the can sprays.
  AddPart(scene, body, "Cap",
          Revolved({{-0.22f, 0.0f}, {-0.22f, 0.12f}, {-0.06f, 0.12f}, {-0.03f, 0.09f}, {-0.03f, 0.0f}}, Color(1)),
          Lit("spray_can_cap", Palette::kWhite));
  auto nozzle = std::make_shared<Mesh>();
  MeshKit kit(*nozzle);
  kit.color = Color(1);
  kit.Box({-0.045f, -0.13f, kAxis.z}, {0.045f, -0.04f, 0.0f});
  kit.Finish();
  AddPart(scene, body, "Nozzle", nozzle, Lit("spray_can_nozzle", Palette::kInk));
  return parts;
}

}  // namespace ws
