/*
 * Assembles the router and its push button from coloured boxes and turned profiles, one scene
 * object for each piece that moves on its own. Part makes each of these objects with its mesh and
 * material. In the router the bridge is the parent of the carriage and the carriage the parent of
 * the spindle, so moving one slide takes along those below it, while the rails hang from the root
 * and stay put. The finished objects are then handed to the LatheMachine or LatheButton component
 * by pointer.
 */
#include "content/art/RouterModel.h"

#include "content/art/MeshKit.h"
#include "economy/Palette.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "woodcarve/LatheButton.h"
#include "woodcarve/LatheMachine.h"

namespace ws {

namespace {

const Color kSteelDark = ColorFromHex("#3D4349");
const Color kSteel = ColorFromHex("#6E7780");
const Color kSteelBright = ColorFromHex("#BCC6CE");

// No colour is set on the material: the parts' colours are stored in their vertices. Each call
// makes a new material, so changing one part's leaves the others alone.
std::shared_ptr<Material> VertexLit(const char* name) {
  auto m = std::make_shared<Material>("Woodshop/Lit");
  m->name = name;
  return m;
}

// Runs `build` once, before returning, and calls Finish afterwards, so the callbacks only add
// shapes. The kit lives just for this call, while the mesh passes to the MeshFilter.
SceneObject& Part(Scene& scene, Transform* parent, const char* name, const std::function<void(MeshKit&)>& build) {
  SceneObject& o = scene.CreateObject(name, parent);
  auto mesh = std::make_shared<Mesh>();
  MeshKit kit(*mesh);
  build(kit);
  kit.Finish();
  o.AddComponent<MeshFilter>().mesh = std::move(mesh);
  o.AddComponent<MeshRenderer>().SetMaterial(VertexLit(name));
  return o;
}

// Rails far beyond the board's far edge: the bridge parks out there.
constexpr float kRailX = 19.5f;
constexpr float kRailNear = -19;
constexpr float kRailFar = 80;
// Heights are measured from the router's root, which sits at kFaceHeight: -1 here is 3.25 - 1 =
// 2.25 in the router's parent.
constexpr float kBench = -1;  // the bench top, below the board's face
constexpr float kBeamLow = 10.5f, kBeamHigh = 13;
// The beam stays behind the spindle's axis at z = 0, leaving room for the carriage plate between
// them.
constexpr float kBeamFront = 2.3f, kBeamBack = 4.7f;

}  // namespace

Template RouterModel::Router() {
  return [](Scene& scene, Transform* parent) -> SceneObject& {
    SceneObject& root = scene.CreateObject("Router", parent);
    // With the root at the face's height, y = 0 in the part coordinates below is the board's face,
    // where the bit's profile starts.
    root.transform().localPosition = {0, kFaceHeight, 0};
    Part(scene, &root.transform(), "Rails", [](MeshKit& kit) {
      for (float side : {-1.0f, 1.0f}) {
        kit.color = kSteelDark;
        // The rail's base spans y -1 to -0.1 and its bright strip goes on to 0.4, the height at
        // which the bridge's feet begin.
        kit.Box({side * kRailX - 1.1f, kBench, kRailNear}, {side * kRailX + 1.1f, kBench + 0.9f, kRailFar});
        kit.color = kSteelBright;
        kit.Box({side * kRailX - 0.45f, kBench + 0.9f, kRailNear + 0.3f}, {side * kRailX + 0.45f, kBench + 1.4f, kRailFar});
      }
    });
    SceneObject& bridge = Part(scene, &root.transform(), "TranslatorZ", [](MeshKit& kit) {
      for (float side : {-1.0f, 1.0f}) {
        kit.color = Palette::kTeal;
        // A foot on the rail, an upright, a knee under the beam.
        kit.Box({side * kRailX - 1.6f, kBench + 1.4f, 0.8f}, {side * kRailX + 1.6f, kBench + 2.6f, 6.2f});
        kit.Box({side * kRailX - 1.1f, kBench + 2.6f, 2.0f}, {side * kRailX + 1.1f, kBeamHigh, 5.0f});
      }
      kit.color = Palette::kTeal;
      kit.Box({-kRailX - 1.1f, kBeamLow, kBeamFront}, {kRailX + 1.1f, kBeamHigh, kBeamBack});
      kit.color = kSteelBright;
      // Two guide strips stand 0.35 out from the beam, to z = 1.95, and end at the inner sides of
      // the uprights. The back of the carriage plate lies at that same z, so change them together.
      kit.Box({-kRailX + 1.1f, kBeamHigh - 0.9f, kBeamFront - 0.35f}, {kRailX - 1.1f, kBeamHigh - 0.3f, kBeamFront});
      kit.Box({-kRailX + 1.1f, kBeamLow + 0.3f, kBeamFront - 0.35f}, {kRailX - 1.1f, kBeamLow + 0.9f, kBeamFront});
    });
    SceneObject& carriage = Part(scene, &bridge.transform(), "TranslatorX", [](MeshKit& kit) {
      kit.color = Palette::kWhite;
      kit.Box({-2.4f, 3.2f, 1.35f}, {2.4f, kBeamHigh + 0.6f, kBeamFront - 0.35f});
      kit.color = Palette::kSun;
      // The top plate starts at y = 13.6, above the beam's top at 13, and reaches back over it to
      // z = 5.1.
      kit.Box({-2.4f, kBeamHigh + 0.6f, 1.35f}, {2.4f, kBeamHigh + 1.2f, kBeamBack + 0.4f});
    });
    SceneObject& spindle = Part(scene, &carriage.transform(), "TranslatorY", [](MeshKit& kit) {
      kit.color = kSteelBright;
      // The tip has radius 0, so it needs no cap. The collet, motor and cap profiles each start at
      // the height where the one before ends, and being separate calls they keep hard edges and
      // their own colours.
      const Vector2 bit[] = {{0, 0.0f}, {0.25f, 0.3f}, {1.6f, 0.3f}};
      kit.Revolve(bit, Axis::Y, Vector3(0), 16);
      kit.color = kSteel;
      const Vector2 collet[] = {{1.6f, 0.7f}, {2.4f, 0.7f}, {2.4f, 1.1f}, {2.9f, 1.1f}};
      kit.Revolve(collet, Axis::Y, Vector3(0), 24);
      kit.color = kSteelDark;
      const Vector2 motor[] = {{2.9f, 1.45f}, {8.6f, 1.45f}};
      kit.Revolve(motor, Axis::Y, Vector3(0), 32);
      kit.color = Palette::kTomato;
      const Vector2 cap[] = {{8.6f, 1.2f}, {9.4f, 1.2f}, {9.8f, 0.7f}};
      kit.Revolve(cap, Axis::Y, Vector3(0), 32);
      // The clamp that holds the motor to the carriage plate.
      kit.color = kSteel;
      // Being part of the spindle's mesh, the clamp moves with the motor. Its back meets the front
      // of the carriage plate at z = 1.35.
      kit.Box({-1.7f, 5.0f, 0.5f}, {1.7f, 6.6f, 1.35f});
    });
    auto& machine = root.AddComponent<LatheMachine>();
    machine.translatorZ = &bridge;
    machine.translatorX = &carriage;
    machine.translatorY = &spindle;
    return root;
  };
}

// Unlike Router, this builds at once and returns the object itself, inactive, so the caller has to
// activate it to show it.
SceneObject& RouterModel::Button(Scene& scene, Transform* parent) {
  SceneObject& root = scene.CreateObject("LatheButton", parent);
  Part(scene, &root.transform(), "Housing", [](MeshKit& kit) {
    kit.color = kSteelDark;
    const Vector2 base[] = {{0, 3.2f}, {1.0f, 3.2f}, {1.3f, 2.7f}, {2.0f, 2.7f}};
    kit.Revolve(base, Axis::Y, Vector3(0), 40);
    kit.color = Palette::kSun;
    const Vector2 collar[] = {{2.0f, 2.55f}, {2.6f, 2.55f}};
    kit.Revolve(collar, Axis::Y, Vector3(0), 40);
  });
  SceneObject& cap = Part(scene, &root.transform(), "ButtonCap", [](MeshKit& kit) {
    kit.color = Palette::kTomato;
    // The wall starts 1.2 below the cap's own origin, so it reaches down past the height the cap
    // is placed at. The last point has radius 0 and closes the top.
    const Vector2 cap[] = {{-1.2f, 2.1f}, {0.6f, 2.1f}, {0.9f, 1.7f}, {1.0f, 0.0f}};
    kit.Revolve(cap, Axis::Y, Vector3(0), 40);
  });
  cap.transform().localPosition = {0, LatheButton::kReleasedHeight, 0};
  auto& button = root.AddComponent<LatheButton>();
  button.buttonTransform = &cap;
  root.SetActive(false);
  return root;
}

}  // namespace ws
