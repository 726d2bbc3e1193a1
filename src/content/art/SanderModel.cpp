#include "content/art/SanderModel.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/art/MeshKit.h"
#include "economy/Palette.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "woodcarve/SanderTool.h"

namespace ws {

namespace {

constexpr int kRound = 40;
constexpr float kPadBottom = -0.25f;

std::shared_ptr<Material> Lit(const char* name, Color color) {
  auto m = std::make_shared<Material>("Woodshop/Lit");
  m->name = name;
  m->SetColor(color);
  return m;
}

struct Parts {
  std::shared_ptr<Mesh> pad, paper, notches, body, grip, port, button;
  std::shared_ptr<Material> padMaterial, paperMaterial, notchMaterial, bodyMaterial, gripMaterial, portMaterial,
      buttonMaterial;
};

std::shared_ptr<Mesh> Revolved(const std::vector<Vector2>& profile, Vector3 origin = Vector3(0)) {
  auto mesh = std::make_shared<Mesh>();
  MeshKit kit(*mesh);
  kit.Revolve(profile, Axis::Y, origin, kRound);
  kit.Finish();
  return mesh;
}

const Parts& SharedParts() {
  static const Parts parts = [] {
    Parts p;
    const float r = SanderModel::kPadRadius;
    // The pad: a low drum with a rounded top edge.
    p.pad = Revolved({{kPadBottom + 0.05f, 0}, {kPadBottom + 0.05f, r}, {0.12f, r}, {0.2f, r - 0.08f}, {0.22f, 0}});
    // The sandpaper just proud of the pad's underside and rim.
    p.paper = Revolved({{kPadBottom, 0}, {kPadBottom, r + 0.04f}, {kPadBottom + 0.09f, r + 0.04f},
                        {kPadBottom + 0.09f, 0}});
    // Light marks round the rim: they turn with the disc, so the spin reads.
    p.notches = std::make_shared<Mesh>();
    {
      MeshKit kit(*p.notches);
      for (int k = 0; k < 6; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 6;
        const Vector2 c(std::cos(a) * (r - 0.24f), std::sin(a) * (r - 0.24f));
        const Vector2 u(std::cos(a), std::sin(a)), v(-u.y, u.x);
        std::vector<Vector2> quad;
        for (Vector2 corner : {-u * 0.16f - v * 0.1f, u * 0.16f - v * 0.1f, u * 0.16f + v * 0.1f,
                               -u * 0.16f + v * 0.1f})
          quad.push_back(c + corner);
        // Extrude works in x, y; the marks lie in x, z, so build them flat and turn the object.
        kit.Extrude(quad, -0.27f, -0.22f);
      }
      kit.Finish();
    }
    // The body: a dome from the pad up to the grip's collar.
    p.body = Revolved({{0.18f, 0}, {0.18f, r - 0.45f}, {0.5f, r - 0.5f}, {0.9f, r - 0.72f}, {1.15f, 1.05f},
                       {1.3f, 0.9f}, {1.3f, 0}});
    // The palm grip: a soft black dome.
    p.grip = Revolved({{1.28f, 0}, {1.28f, 0.95f}, {1.5f, 0.9f}, {1.7f, 0.7f}, {1.82f, 0.4f}, {1.86f, 0}});
    // The dust port, a short tube out of the back (-z) near the pad.
    p.port = std::make_shared<Mesh>();
    {
      MeshKit kit(*p.port);
      kit.Box({-0.32f, 0.2f, -r - 0.75f}, {0.32f, 0.72f, -r + 0.3f});
      kit.Finish();
    }
    p.button = std::make_shared<Mesh>();
    {
      MeshKit kit(*p.button);
      kit.Box({-0.22f, 1.0f, r - 1.0f}, {0.22f, 1.22f, r - 0.62f});
      kit.Finish();
    }
    p.padMaterial = Lit("sander_pad", ColorFromHex("#3B3F44"));
    p.paperMaterial = Lit("sander_paper", ColorFromHex("#C9A56A"));
    p.notchMaterial = Lit("sander_marks", ColorFromHex("#F6EBDD"));
    p.bodyMaterial = Lit("sander_body", Palette::kTeal);
    p.gripMaterial = Lit("sander_grip", ColorFromHex("#2E2A28"));
    p.portMaterial = Lit("sander_port", ColorFromHex("#55595E"));
    p.buttonMaterial = Lit("sander_switch", Palette::kTomato);
    return p;
  }();
  return parts;
}

SceneObject& AddPart(Scene& scene, Transform& parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                     const std::shared_ptr<Material>& material) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<MeshFilter>().mesh = mesh;
  o.AddComponent<MeshRenderer>().SetMaterial(material);
  return o;
}

}  // namespace

Template SanderModel::MakeTemplate(std::string name) {
  return [name](Scene& scene, Transform* parent) -> SceneObject& {
    const Parts& p = SharedParts();
    SceneObject& root = scene.CreateObject(name, parent);
    SceneObject& disc = scene.CreateObject("Disc", &root.transform());
    AddPart(scene, disc.transform(), "Pad", p.pad, p.padMaterial);
    AddPart(scene, disc.transform(), "Paper", p.paper, p.paperMaterial);
    // The marks were laid in x, y: a quarter turn about x lays them on the pad's top (y = 0.22).
    SceneObject& marks = AddPart(scene, disc.transform(), "Marks", p.notches, p.notchMaterial);
    marks.transform().SetLocalEulerAngles({90, 0, 0});
    AddPart(scene, root.transform(), "Body", p.body, p.bodyMaterial);
    AddPart(scene, root.transform(), "Grip", p.grip, p.gripMaterial);
    AddPart(scene, root.transform(), "DustPort", p.port, p.portMaterial);
    AddPart(scene, root.transform(), "Switch", p.button, p.buttonMaterial);
    auto& tool = root.AddComponent<SanderTool>();
    tool.rotateTransform = &disc;
    return root;
  };
}

}  // namespace ws
